// Draws the floating indicator's character: a round, friendly coral creature
// with a wide face, in four animations (a mouth that opens with the voice, a
// writing loop, a happy "done" and a startled "oops"). Every frame is drawn
// on the character's 125 × 72 canvas at one and two pixels per unit, and the
// manifest that names them is written beside them.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Each face is data first: main fills a Pose for every frame of the four phases from simple sine
// and linear formulas, and the drawing functions only read it. A pose goes from main through
// writeFrame, once per pixel density, to drawCharacter, which paints body, eyes and mouth under
// one squash and tilt and then the props over them. The functions share no state but the constant
// colours and the painter, which each drawing function that changes its settings saves and
// restores. The output folder is emptied before the first frame and the manifest is written after
// the last, so a run that stops at a failed frame leaves no manifest.
constexpr double canvasWidth = 125;
constexpr double canvasHeight = 72;
constexpr double pi = 3.14159265358979323846;

const QColor bodyLight {255, 150, 108};
const QColor bodyDark {222, 84, 44};
const QColor outline {120, 38, 16};
const QColor ink {36, 26, 22};
// The fourth number is alpha: the cheeks let the body's shading show through.
const QColor cheek {255, 120, 120, 110};
const QColor mouthInside {92, 24, 20};
const QColor tongue {255, 122, 130};
const QColor paper {252, 248, 242};
const QColor pencil {255, 196, 64};

// What changes from frame to frame.
struct Pose {
    // 0 closed to 1 widest.
    double mouthOpen {0};
    // Horizontal and vertical look of the pupils, -1 to 1.
    double lookX {0};
    double lookY {0};
    enum class Eyes { open, happy, wide } eyes {Eyes::open};
    // Whole-body squash (1 = none) and tilt in degrees.
    double squash {1};
    double tilt {0};
    enum class Mouth { talk, smile, wobble, small } mouth {Mouth::talk};
    // 0 none; a little note and pencil while writing.
    double pencilPhase {-1};
    // A sparkle (done) or a drop (oops), 0 to 1; below 0 none.
    double sparkle {-1};
    double drop {-1};
};

// The right and left halves mirror each other about x = 62.5: control points pair up to 125, as 92
// with 33 and 90 with 35. Where two curves meet, their control points lie on one straight line
// with the joint (level at top and bottom, upright at the sides), which keeps the outline free of
// corners. Moving one point means moving its partners.
QPainterPath bodyPath()
{
    // A soft, wide blob: a rounded rectangle whose sides bulge a little.
    QPainterPath path;
    const double left = 20;
    const double right = 105;
    const double top = 6;
    const double bottom = 68;
    path.moveTo(62.5, top);
    path.cubicTo(92, top, right, 12, right, 38);
    path.cubicTo(right, 60, 90, bottom, 62.5, bottom);
    path.cubicTo(35, bottom, left, 60, left, 38);
    path.cubicTo(left, 12, 33, top, 62.5, top);
    path.closeSubpath();
    return path;
}

// The happy eye is a bare arc and ignores the look. The other two shift pupil and highlight
// together by up to 2 units: looking straight sideways, an open eye's pupil reaches 2 + 3.9 = 5.9,
// just inside the white's radius of 6. Wide eyes look startled because the white grows while the
// pupil shrinks.
void drawEye(QPainter& painter, QPointF centre, const Pose& pose)
{
    painter.save();
    switch (pose.eyes) {
    case Pose::Eyes::happy: {
        QPen pen(ink, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        QPainterPath arc;
        arc.moveTo(centre + QPointF(-5, 2));
        arc.quadTo(centre + QPointF(0, -5), centre + QPointF(5, 2));
        painter.drawPath(arc);
        break;
    }
    case Pose::Eyes::open:
    case Pose::Eyes::wide: {
        const double radius = pose.eyes == Pose::Eyes::wide ? 7 : 6;
        painter.setPen(Qt::NoPen);
        painter.setBrush(paper);
        painter.drawEllipse(centre, radius, radius * 1.08);
        const double pupil = pose.eyes == Pose::Eyes::wide ? 3.2 : 3.9;
        const QPointF look = centre + QPointF(pose.lookX * 2, pose.lookY * 2);
        painter.setBrush(ink);
        painter.drawEllipse(look, pupil, pupil * 1.05);
        painter.setBrush(Qt::white);
        painter.drawEllipse(look + QPointF(-1.3, -1.4), 1.3, 1.3);
        break;
    }
    }
    painter.restore();
}

void drawMouth(QPainter& painter, const Pose& pose)
{
    const QPointF centre(62.5, 50);
    painter.save();
    switch (pose.mouth) {
    case Pose::Mouth::talk: {
        const double open = std::clamp(pose.mouthOpen, 0.0, 1.0);
        // A nearly closed mouth is a curved stroke, since the rounded box below would still be 2.5
        // units high at 0. Of the listening frames only the first, at 0, comes here; the second is
        // at 1/6.
        if (open < 0.05) {
            QPen pen(ink, 2.4, Qt::SolidLine, Qt::RoundCap);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            QPainterPath line;
            line.moveTo(centre + QPointF(-6, -1));
            line.quadTo(centre + QPointF(0, 3), centre + QPointF(6, -1));
            painter.drawPath(line);
            break;
        }
        const double width = 9 + 5 * open;
        // Height grows faster than width, so the mouth goes from a flat slot to nearly a circle: 9
        // by 2.5 at 0, 11.5 by 8.5 at 0.5, 14 by 14.5 at 1. Half the shorter side as corner radius
        // keeps the ends fully round throughout.
        const double height = 2.5 + 12 * open;
        QPainterPath mouth;
        mouth.addRoundedRect(QRectF(centre.x() - width / 2, centre.y() - height / 2 + 1, width, height),
            std::min(width, height) / 2, std::min(width, height) / 2);
        painter.setPen(QPen(ink, 1.6));
        painter.setBrush(mouthInside);
        painter.drawPath(mouth);
        if (open > 0.35) {
            // The tongue's centre lies on the mouth's lower edge, so the clip is what hides its
            // lower half. The restore at the end of the function lifts the clip again; without it
            // everything drawn later would be cut to the mouth.
            painter.setClipPath(mouth);
            painter.setPen(Qt::NoPen);
            painter.setBrush(tongue);
            painter.drawEllipse(QPointF(centre.x(), centre.y() + height / 2 + 1), width * 0.36, height * 0.36);
        }
        break;
    }
    case Pose::Mouth::smile: {
        // The same field that opens the talking mouth widens the grin here. Both curves share
        // their end points, and the lower one sinks faster: the gap in the middle is 2 units at 0
        // and 4 at 1.
        const double grin = std::clamp(pose.mouthOpen, 0.0, 1.0);
        QPainterPath smile;
        smile.moveTo(centre + QPointF(-8, -3));
        smile.quadTo(centre + QPointF(0, 5 + 6 * grin), centre + QPointF(8, -3));
        smile.quadTo(centre + QPointF(0, 1 + 2 * grin), centre + QPointF(-8, -3));
        painter.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(mouthInside);
        painter.drawPath(smile);
        break;
    }
    case Pose::Mouth::wobble: {
        QPen pen(ink, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        QPainterPath wave;
        wave.moveTo(centre + QPointF(-8, 1));
        for (int step = 1; step <= 4; ++step)
            wave.lineTo(centre + QPointF(-8 + 4 * step, step % 2 == 1 ? -2 : 1));
        painter.drawPath(wave);
        break;
    }
    case Pose::Mouth::small: {
        painter.setPen(QPen(ink, 1.6));
        painter.setBrush(mouthInside);
        painter.drawEllipse(centre + QPointF(0, 1), 3, 2.4);
        break;
    }
    }
    painter.restore();
}

void drawPencil(QPainter& painter, double phase)
{
    // A small note held at the lower right, with a pencil that scribbles across it.
    painter.save();
    painter.setPen(QPen(outline, 1.2));
    painter.setBrush(paper);
    painter.translate(96, 48);
    painter.rotate(-8);
    painter.drawRoundedRect(QRectF(-11, -9, 22, 18), 2.5, 2.5);
    painter.setPen(QPen(QColor(180, 170, 160), 1.2, Qt::SolidLine, Qt::RoundCap));
    // The phase is split into thirds, one per row of the note: at 0.5, phase * 3 is 1.5, so two
    // rows are drawn long and the pencil is on the second. The remainder keeps a phase of exactly
    // 1 on the first row instead of a fourth.
    const int lines = 1 + static_cast<int>(phase * 3) % 3;
    for (int line = 0; line < 3; ++line) {
        const double length = line < lines ? 14 : 6;
        painter.drawLine(QPointF(-7, -4.5 + line * 4.5), QPointF(-7 + length, -4.5 + line * 4.5));
    }
    // One full sine per loop sweeps x between -6 and 6 and returns to its start, so the last frame
    // runs on into the first.
    const double x = -6 + 12 * (0.5 + 0.5 * std::sin(phase * 2 * pi));
    const double y = -3 + 4.5 * (static_cast<int>(phase * 3) % 3);
    // The origin moves to the writing spot before the turn, so the pencil leans about its tip,
    // which is drawn close to that origin.
    painter.translate(x, y);
    painter.rotate(-35);
    painter.setPen(QPen(outline, 1));
    painter.setBrush(pencil);
    painter.drawRect(QRectF(-2, -14, 4, 11));
    painter.setBrush(QColor(250, 220, 180));
    QPainterPath tip;
    tip.moveTo(-2, -3);
    tip.lineTo(2, -3);
    tip.lineTo(0, 1);
    tip.closeSubpath();
    painter.drawPath(tip);
    painter.restore();
}

void drawSparkle(QPainter& painter, double amount)
{
    // The stars swell and shrink within one run: 3 units at 0, 8 at 0.5 and 3 again at 1.
    const double size = 3 + 5 * std::sin(std::clamp(amount, 0.0, 1.0) * pi);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 214, 90));
    for (const QPointF centre : {QPointF(112, 12), QPointF(12, 20)}) {
        QPainterPath star;
        star.moveTo(centre + QPointF(0, -size));
        // Using the centre as control point pulls each side inwards, which makes four sharp points
        // rather than a diamond.
        star.quadTo(centre, centre + QPointF(size, 0));
        star.quadTo(centre, centre + QPointF(0, size));
        star.quadTo(centre, centre + QPointF(-size, 0));
        star.quadTo(centre, centre + QPointF(0, -size));
        painter.drawPath(star);
    }
    painter.restore();
}

void drawDrop(QPainter& painter, double amount)
{
    painter.save();
    // Only the top moves, from y = 10 to 18; the other points are relative to it, so the drop
    // slides down without changing shape.
    const QPointF top(99, 10 + 8 * std::clamp(amount, 0.0, 1.0));
    QPainterPath drop;
    drop.moveTo(top);
    drop.cubicTo(top + QPointF(5, 7), top + QPointF(4, 12), top + QPointF(0, 12));
    drop.cubicTo(top + QPointF(-4, 12), top + QPointF(-5, 7), top);
    painter.setPen(QPen(QColor(40, 110, 170), 1));
    painter.setBrush(QColor(140, 205, 255));
    painter.drawPath(drop);
    painter.restore();
}

void drawCharacter(QPainter& painter, const Pose& pose)
{
    painter.save();
    // Squash and tilt about the bottom centre, where the character stands.
    painter.translate(62.5, 68);
    painter.rotate(pose.tilt);
    // The width gains what the height loses: a squash of 0.96 draws the body 1.04 times as wide.
    // Points are scaled before they are tilted, because the painter applies the latest transform
    // first, so the stretch follows the body's own axes.
    painter.scale(2 - pose.squash, pose.squash);
    painter.translate(-62.5, -68);

    const QPainterPath body = bodyPath();
    QRadialGradient fill(QPointF(50, 22), 70);
    fill.setColorAt(0, bodyLight);
    fill.setColorAt(1, bodyDark);
    painter.setPen(QPen(outline, 1.6));
    painter.setBrush(fill);
    painter.drawPath(body);

    // A soft sheen on the crown.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 60));
    painter.drawEllipse(QPointF(48, 15), 16, 5);

    painter.setBrush(cheek);
    painter.drawEllipse(QPointF(36, 45), 7, 4.5);
    painter.drawEllipse(QPointF(89, 45), 7, 4.5);

    drawEye(painter, QPointF(47, 32), pose);
    drawEye(painter, QPointF(78, 32), pose);
    drawMouth(painter, pose);
    painter.restore();

    // The props come after the restore, so they stay still on the canvas while the body squashes
    // and tilts. Zero is a real first step for all three; only a negative value leaves one out.
    if (pose.pencilPhase >= 0)
        drawPencil(painter, pose.pencilPhase);
    if (pose.sparkle >= 0)
        drawSparkle(painter, pose.sparkle);
    if (pose.drop >= 0)
        drawDrop(painter, pose.drop);
}

bool writeFrame(const QString& folder, const QString& name, const Pose& pose)
{
    for (const int scale : {1, 2}) {
        // The folders are named after the image height, 72 or 144 pixels. A frame has the same
        // file name in both, so the manifest needs to name it only once.
        const QString densityFolder = QDir(folder).filePath(scale == 1 ? "icon72" : "icon144");
        QDir().mkpath(densityFolder);
        QImage image(static_cast<int>(canvasWidth * scale), static_cast<int>(canvasHeight * scale),
            QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it has to be cleared before anything is painted
        // over it.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        drawCharacter(painter, pose);
        painter.end();
        if (!image.save(QDir(densityFolder).filePath(name), "PNG")) {
            std::fprintf(stderr, "character-art: cannot write %s\n", qPrintable(name));
            return false;
        }
    }
    return true;
}

// Frames are saved and listed through this one function, so the manifest's names match the files,
// such as listening00.png.
QString frameName(const char* phase, int index)
{
    return QString::asprintf("%s%02d.png", phase, index);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // Counted after QGuiApplication has taken its own options, such as -platform, out of the
    // arguments, so those may be given beside the folder.
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorvi-character-art FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // Whatever the given folder holds is deleted, which also clears frames of an earlier run that
    // are no longer drawn. Pass only a folder kept for this output.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);

    struct Phase {
        const char* name;
        std::vector<Pose> poses;
        // How many more times the manifest names the last frame: a one-shot
        // face stays for a moment once played, where 8 frames at 12 a second
        // were gone before anyone saw them.
        int hold {0};
    };
    std::vector<Phase> phases;

    Phase listening {"listening", {}};
    constexpr int mouths = 7;
    for (int index = 0; index < mouths; ++index) {
        // Dividing by one less than the count makes the last frame reach exactly 1, the widest
        // mouth. These initialisers must name fields in the order Pose declares them, so
        // reordering Pose breaks the build here.
        const double open = static_cast<double>(index) / (mouths - 1);
        listening.poses.push_back({.mouthOpen = open, .lookY = -0.2 * open, .squash = 1 - 0.015 * open});
    }
    phases.push_back(listening);

    Phase writing {"writing", {}};
    constexpr int writingFrames = 8;
    for (int index = 0; index < writingFrames; ++index) {
        // Divided by the full count, unlike the other phases: the last frame is at 0.875, and the
        // loop's return to 0 supplies the next step. Reaching 1 would show the same pose twice in
        // a row.
        const double phase = static_cast<double>(index) / writingFrames;
        writing.poses.push_back({.lookX = 0.6 + 0.3 * std::sin(phase * 2 * pi),
            .lookY = 0.7,
            .squash = 1 - 0.012 * std::sin(phase * 4 * pi),
            .mouth = Pose::Mouth::small,
            .pencilPhase = phase});
    }
    phases.push_back(writing);

    // With 8 drawn frames this gives 24 manifest entries, two seconds at 12 a second.
    constexpr int oneShotHold = 16;
    Phase done {"done", {}, oneShotHold};
    constexpr int doneFrames = 8;
    for (int index = 0; index < doneFrames; ++index) {
        // The last pose is the one held, so the motion has to end at rest: the factor 1 - t fades
        // the bounce out to a squash of 1 while the grin arrives at its widest. The sparkle starts
        // at the third frame and takes five steps to reach 1 at the eighth, so its divisor depends
        // on doneFrames.
        const double t = static_cast<double>(index) / (doneFrames - 1);
        done.poses.push_back({.mouthOpen = std::sin(t * pi * 0.5),
            .eyes = index == 0 ? Pose::Eyes::open : Pose::Eyes::happy,
            .squash = 1 + 0.05 * std::sin(t * pi * 2) * (1 - t),
            .mouth = Pose::Mouth::smile,
            .sparkle = index >= 2 ? (index - 2) / 5.0 : -1});
    }
    phases.push_back(done);

    Phase oops {"oops", {}, oneShotHold};
    constexpr int oopsFrames = 8;
    for (int index = 0; index < oopsFrames; ++index) {
        // The tilt swings one and a half times and fades, from about 3.3 degrees in the second
        // frame to 0 in the last, so the held face stands upright with the drop at its lowest.
        const double t = static_cast<double>(index) / (oopsFrames - 1);
        oops.poses.push_back({.lookY = -0.3,
            .eyes = Pose::Eyes::wide,
            .squash = 1 - 0.04 * std::sin(t * pi),
            .tilt = 4 * std::sin(t * pi * 3) * (1 - t),
            .mouth = Pose::Mouth::wobble,
            .drop = t});
    }
    phases.push_back(oops);

    std::string manifest = "{\n";
    for (const Phase& phase : phases) {
        manifest += "  \"" + std::string(phase.name) + "\": [";
        for (std::size_t index = 0; index < phase.poses.size(); ++index) {
            const QString name = frameName(phase.name, static_cast<int>(index));
            if (!writeFrame(folder, name, phase.poses[index]))
                return 1;
            manifest += (index == 0 ? "\"" : ", \"") + name.toStdString() + "\"";
        }
        // Needs a phase with at least one pose, as all four have; the held entries repeat a name
        // and write no further image.
        const QString last = frameName(phase.name, static_cast<int>(phase.poses.size()) - 1);
        for (int held = 0; held < phase.hold; ++held)
            manifest += ", \"" + last.toStdString() + "\"";
        manifest += "],\n";
    }
    manifest += "  \"fps\": 12,\n  \"boxes\": {\n";
    // The names repeat those of the phases above, and the counts 4 and 3 below go with them: a new
    // phase needs its box added here too. The box size is the canvas size written out again, in
    // units rather than pixels of either density.
    const char* boxNames[] = {"listening", "writing", "done", "oops"};
    for (std::size_t index = 0; index < 4; ++index) {
        manifest += std::string("    \"") + boxNames[index] + "\": {\"x\": 0, \"y\": 0, \"width\": 125, \"height\": 72}"
            + (index < 3 ? ",\n" : "\n");
    }
    manifest += "  }\n}\n";
    QFile file(QDir(folder).filePath("manifest.json"));
    // A write that takes fewer bytes than the manifest has counts as a failure, like a file that
    // cannot be opened. Both exit with 1, as a failed frame does, while wrong usage exits with 2.
    if (!file.open(QIODevice::WriteOnly) || file.write(manifest.c_str()) != static_cast<qint64>(manifest.size())) {
        std::fprintf(stderr, "character-art: cannot write the manifest\n");
        return 1;
    }
    std::printf("character-art: wrote %s\n", qPrintable(folder));
    return 0;
}
