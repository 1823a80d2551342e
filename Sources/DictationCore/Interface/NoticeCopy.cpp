/*
 * Turns a notice into the sentence on its card, and an action into its button label, in English or
 * Arabic. text composes the kinds that need a payload or another module's wording itself and sends
 * the rest to fixed, which holds both languages side by side. Values put into a sentence go
 * through around, which joins prefix, value and tail. The switches in text and fixed depend on
 * each other: a kind that fixed answers with nothing must have its own case in text, or its card
 * comes out blank.
 */
#include "Interface/NoticeCopy.h"

#include "Insights/MilestoneCopy.h"
#include "Notices/Notice.h"
#include "ProfileImport/ImportNotice.h"
#include "Text/BidiText.h"

namespace zorvi::NoticeCopy {

namespace {

// Both members are views of string literals, which live as long as the program, so a Wording can
// be returned and copied without owning any text. A default one has two empty views, which is how
// fixed says that it has no wording.
struct Wording {
    std::string_view english;
    std::string_view arabic;
};

// Cases whose text carries no payload. The cases composed from a payload
// answer nothing here.
Wording fixed(NoticeKind kind)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point at
    // a kind that was added without wording.
    switch (kind) {
    // These are the same kinds that text handles before its default branch. When a kind gains or
    // loses its payload, move it in both switches together: listed here but not there, it shows an
    // empty card; handled there, its wording here would not be reached.
    case NoticeKind::micProblem:
    case NoticeKind::server:
    case NoticeKind::learningWorks:
    case NoticeKind::learningUnavailable:
    case NoticeKind::switchingWorks:
    case NoticeKind::switchingCopyOnly:
    case NoticeKind::loginChangeFailed:
    case NoticeKind::profileImported:
    case NoticeKind::dontTap:
    case NoticeKind::switchMicrophone:
    case NoticeKind::milestone:
    case NoticeKind::voiceProfileUpdated:
    case NoticeKind::copiedPressCmdV:
        return {};
    case NoticeKind::cancelled:
        return {"Cancelled", "تم الإلغاء"};
    case NoticeKind::noInternet:
        return {"No internet connection", "لا يوجد اتصال بالإنترنت"};
    case NoticeKind::notReady:
        return {"Starting up…", "جارٍ التشغيل…"};
    case NoticeKind::passwordField:
        return {"Can't dictate into password fields", "لا يمكن الإملاء في حقول كلمات المرور"};
    case NoticeKind::menuOpen:
        // The advice names a command by its label. copiedPasteLast names the same command, so the
        // two notices have to keep the same label in each language.
        return {"A menu was open, so nothing was typed. Close it and use Paste last transcript.",
            "كانت قائمة مفتوحة فلم يُكتب شيء. أغلقها واستخدم «الصق آخر إملاء»."};
    case NoticeKind::copiedAppChanged:
        // U+2066 opens a left-to-right isolate and U+2069 closes it. The shortcut is laid out as
        // one unit from left to right and has no effect on the order of the Arabic around it. Each
        // opening mark needs its closing one, or the isolate runs on to the end of the paragraph.
        return {"You switched apps. Text copied, press Ctrl+V.", "غيّرت التطبيق. تم نسخ النص، اضغط \u2066Ctrl+V\u2069."};
    case NoticeKind::copiedPasteLast:
        return {"Couldn't type here. The text is on the clipboard: use Paste last transcript to type it.",
            "تعذّرت الكتابة هنا. النص في الحافظة: استخدم «الصق آخر إملاء» لكتابته."};
    case NoticeKind::couldntTranscribe:
        return {"Couldn't transcribe. Check your internet.", "تعذّر التفريغ. تحقّق من الإنترنت."};
    case NoticeKind::transcriptionUnavailable:
        return {"Transcription is unavailable right now. Try again shortly.",
            "خدمة التفريغ غير متاحة الآن. حاول بعد قليل."};
    case NoticeKind::didntCatch:
        return {"No speech heard. Try again.", "لم يُسمع صوت. حاول مرة أخرى."};
    case NoticeKind::nothingToRetry:
        return {"Nothing to retry", "لا يوجد ما يُعاد"};
    case NoticeKind::nothingToPaste:
        return {"Nothing to paste yet", "لا يوجد ما يُلصق بعد"};
    case NoticeKind::timeLeft:
        // The limit is written into the sentence as a literal in both languages, and
        // limitReachedRecover repeats it. A change of the limit has to reach all four strings.
        return {"You have less than 1 minute left before the 20-minute limit", "تبقّت أقل من دقيقة على حد الـ 20 دقيقة"};
    case NoticeKind::soundServerUnreachable:
        // Each name has an isolate of its own. One isolate around both would also take in the
        // Arabic "or" between them and lay the whole phrase out from left to right.
        return {"Can't reach the sound server (PipeWire or PulseAudio)",
            "تعذّر الوصول إلى خادم الصوت (\u2066PipeWire\u2069 أو \u2066PulseAudio\u2069)"};
    case NoticeKind::micOff:
        return {"Microphone access is off", "الوصول إلى الميكروفون متوقف"};
    case NoticeKind::accessibilityOff:
        // Arrows are not mirrored in right-to-left text. The Arabic therefore uses the
        // left-pointing one, so that the path still leads from the settings to the page inside
        // them. signInFirst does the same.
        return {"Accessibility is off. Allow it in Settings → General.",
            "تسهيلات الاستخدام متوقفة. اسمح بها من الإعدادات ← عام."};
    case NoticeKind::gnomeTypingNotAllowed:
        // The Arabic labels need two things at once: the isolate sets their direction, and the
        // no-break space U+00A0 keeps a line from wrapping in the middle of a label. The button
        // label is a single word and needs the isolate alone.
        return {"GNOME hasn't let Zorvi type yet. In its \"Remote desktop\" window, tick \"Allow remote interaction\", "
                "then Share.",
            // GNOME's labels, kept whole: broken inside right-to-left text they read out of order.
            "لم يسمح \u2066GNOME\u2069 لزورفي بالكتابة بعد. في نافذته «\u2066Remote\u00A0desktop\u2069» فعّل "
            "«\u2066Allow\u00A0remote\u00A0interaction\u2069» ثم اضغط «\u2066Share\u2069»."};
    case NoticeKind::gnomeTypingStopped:
        // Shown as the press asks again: the window it brings may come up behind Zorvi's.
        return {"GNOME stopped Zorvi's typing and is asking again. In its \"Remote desktop\" window, tick \"Allow "
                "remote interaction\", then Share. If you don't see it, it may be behind Zorvi's windows: Alt+Tab "
                "brings it to the front.",
            "أوقف \u2066GNOME\u2069 كتابة زورفي ويسأل من جديد. في نافذته «\u2066Remote\u00A0desktop\u2069» فعّل "
            "«\u2066Allow\u00A0remote\u00A0interaction\u2069» ثم اضغط «\u2066Share\u2069». إن لم ترها فقد تكون "
            "خلف نوافذ زورفي: \u2066Alt+Tab\u2069 يُظهرها في المقدمة."};
    case NoticeKind::gnomeNotAnswering:
        // The notices about refused typing differ in what the user has to do. Here waiting a
        // moment is enough, because Zorvi asks again; desktopRefusedTyping calls for a restart,
        // and the two notices above for a choice in GNOME's window.
        return {"GNOME isn't answering Zorvi's request to type. Zorvi asks again; try again in a moment.",
            "لا يجيب \u2066GNOME\u2069 على طلب زورفي للكتابة. سيسأل زورفي من جديد، حاول بعد لحظة."};
    case NoticeKind::desktopRefusedTyping:
        return {"Your desktop didn't let Zorvi type. Restart Zorvi to be asked again.",
            "لم يسمح سطح المكتب لزورفي بالكتابة. أعد تشغيل زورفي ليطلب الإذن مجددًا."};
    case NoticeKind::inputMonitoringOff:
        return {"Hotkey not active. Allow keyboard access.", "زر الإملاء غير مفعّل. اسمح بالوصول إلى لوحة المفاتيح."};
    case NoticeKind::serverNotResponding:
        return {"Zorvi isn't ready yet. It restarts itself, try again in a moment.",
            "زورفي غير جاهز بعد. سيعيد التشغيل تلقائيًا، حاول بعد لحظة."};
    case NoticeKind::checkingLearning:
        // The delay is part of the text in both languages, and checkingSwitching states the same 3
        // seconds. Nothing here ties the number to the real wait, so it has to be kept in step by
        // hand.
        return {"Click into a text box. Checking in 3 seconds", "انقر داخل مربع نص. سيتم الفحص خلال 3 ثوانٍ"};
    case NoticeKind::learningNeedsOtherApp:
        return {
            "Click into another app's text box, then try again", "انقر داخل مربع نص في تطبيق آخر، ثم حاول مرة أخرى"};
    case NoticeKind::settingsSaveFailed:
        return {"Couldn't save. Is Zorvi running?", "تعذّر الحفظ. هل زورفي يعمل؟"};
    case NoticeKind::keyringLocked:
        return {"Your keyring is locked, so History can't be kept encrypted. Unlock it in your passwords app to "
                "keep new dictations.",
            "حلقة المفاتيح مقفلة، فلا يمكن حفظ السجل مشفّرًا. افتح قفلها من تطبيق كلمات المرور ليُحفظ ما تمليه بعد ذلك."};
    case NoticeKind::preferencesNotSaved:
        return {"Couldn't save your settings on this computer. Zorvi keeps trying.",
            "تعذّر حفظ إعداداتك على هذا الحاسوب. سيواصل زورفي المحاولة."};
    case NoticeKind::checkingSwitching:
        return {"Click into a text box. Checking style switching in 3 seconds",
            "انقر داخل مربع نص. سيتم فحص تبديل الأسلوب خلال 3 ثوانٍ"};
    case NoticeKind::switchingCleanup:
        // U+2068 opens an isolate that takes its direction from the first strong letter inside it,
        // here a Latin one, so the test word reads left to right. The word itself is the same in
        // both languages, since it names what stands in the user's text box.
        return {
            "Please delete the test word dictation-check", "من فضلك احذف كلمة الاختبار \u2068dictation-check\u2069"};
    case NoticeKind::switchingNoSite:
        return {"Couldn't read the website. Click into the page's text box and try again",
            "تعذّرت قراءة الموقع. انقر داخل مربع النص في الصفحة وحاول مرة أخرى"};
    case NoticeKind::styleKept:
        return {"Kept as spoken: the rewrite changed a detail", "تُرك كما قلته: إعادة الصياغة غيّرت تفصيلة"};
    case NoticeKind::styleNotApplied:
        return {"Style not applied. Your words were typed as spoken", "لم يُطبَّق الأسلوب. كُتب كلامك كما قلته"};
    case NoticeKind::newVersionCopied:
        return {"New version copied, press Ctrl+V", "تم نسخ النسخة الجديدة، اضغط \u2066Ctrl+V\u2069"};
    case NoticeKind::selectTextFirst:
        return {"Select some text first", "حدّد نصًّا أولًا"};
    case NoticeKind::rewriteFailed:
        return {"Couldn't change the text. Your text is unchanged.", "تعذّر تغيير النص. نصّك كما هو."};
    case NoticeKind::signInFirst:
        return {
            "Sign in to dictate: panel icon → Sign in", "سجّل الدخول لتبدأ الإملاء: من أيقونة اللوحة ← تسجيل الدخول"};
    case NoticeKind::signInFailed:
        return {"Couldn't sign in. Try again.", "تعذّر تسجيل الدخول. حاول مرة أخرى."};
    case NoticeKind::signInNotSetUp:
        return {"Sign-in isn't set up for this server yet", "تسجيل الدخول غير متاح لهذا الخادم بعد"};
    case NoticeKind::signedIn:
        return {"Signed in", "تم تسجيل الدخول"};
    case NoticeKind::updateRequired:
        return {"Please update to keep dictating", "حدّث زورفي لتكمل الإملاء"};
    case NoticeKind::cancelledByShortcut:
        // The Arabic is the same sentence as for transcriptCancelled, although the English
        // differs. The shown text therefore can't tell the two kinds apart; code that needs to
        // know must look at the kind.
        return {"Dictation cancelled", "تم إلغاء الإملاء"};
    case NoticeKind::recoverCancelled:
        return {"You can recover your cancelled transcript", "يمكنك استعادة الإملاء الذي ألغيته"};
    case NoticeKind::transcriptCancelled:
        return {"Transcript cancelled", "تم إلغاء الإملاء"};
    case NoticeKind::stillWriting:
        return {"Zorvi is still writing your last dictation", "زورفي ما زال يكتب الإملاء السابق"};
    case NoticeKind::noAudio:
        return {"No audio received", "لم يصل أي صوت"};
    case NoticeKind::limitReachedRecover:
        return {"Transcription session ended. Zorvi supports up to 20 minutes per session.",
            "انتهت الجلسة. يكتب زورفي حتى 20 دقيقة في الجلسة الواحدة."};
    case NoticeKind::transcriptCopied:
        return {"Transcript copied", "تم نسخ الإملاء"};
    case NoticeKind::pressEnterPrompt:
        // The Arabic quotes a different spoken phrase, «ابعت», and not a translation of the
        // English one. What is isolated is only the name of the key.
        return {"When you end with “press enter”, Zorvi presses Enter for you",
            "عندما تقول «ابعت» في النهاية، يضغط زورفي \u2066Enter\u2069 نيابةً عنك"};
    case NoticeKind::historyReset:
        return {"Your History couldn't be read, so a new one was started.", "تعذّرت قراءة السجل، فبدأنا سجلًا جديدًا."};
    case NoticeKind::hiddenForAnHour:
        return {"Zorvi is hidden for 1 hour", "زورفي مخفي لمدة ساعة"};
    case NoticeKind::micDisconnected:
        return {"Microphone disconnected — Click below to insert the text recorded up to this point.",
            "انفصل الميكروفون. اضغط بالأسفل لكتابة ما سُجّل حتى الآن."};
    case NoticeKind::noMicrophone:
        return {"No microphone detected", "لا يوجد ميكروفون متصل"};
    case NoticeKind::selectedUnavailable:
        return {"Selected microphone is unavailable", "الميكروفون الذي اخترته غير متاح"};
    case NoticeKind::micMuted:
        return {"Is your microphone muted? We couldn't hear you", "هل الميكروفون مكتوم؟ لم نسمعك"};
    case NoticeKind::micUnavailable:
        return {"Microphone unavailable", "الميكروفون غير متاح"};
    case NoticeKind::micError:
        return {"Microphone error", "حدثت مشكلة في الميكروفون"};
    case NoticeKind::micTimeout:
        return {"The microphone took too long to start", "تأخّر الميكروفون في العمل"};
    case NoticeKind::micLidClosed:
        return {"The lid is closed, so the built-in mic can't hear you", "الغطاء مغلق، لذا لن يسمعك ميكروفون الجهاز"};
    case NoticeKind::transformTooLong:
        // The word limit is a literal in both languages, so it has to change in both when the
        // limit does.
        return {"Oops, too long to polish. Try again with under 3000 words.",
            "عذرًا، النص أطول من أن يُحسَّن. حاول بأقل من 3000 كلمة."};
    case NoticeKind::transformSelectText:
        return {"Select text to apply a transform", "حدّد نصًا لتطبيق التحويل"};
    case NoticeKind::transformNoTextBox:
        return {"Couldn't detect text in your text box", "تعذّر العثور على نص في خانة الكتابة"};
    case NoticeKind::transformServersBusy:
        return {"Polish mode servers are busy", "خوادم التحسين مشغولة الآن"};
    case NoticeKind::transformTimedOut:
        return {"Transform timed out", "استغرق التحويل وقتًا طويلًا فتوقّف"};
    case NoticeKind::transformRunning:
        return {"Zorvi is still transforming your text", "زورفي ما زال يحوّل النص"};
    case NoticeKind::exportReady:
        return {"Your data is ready to download", "بياناتك جاهزة للتحميل"};
    }
    // A value that no case names ends up here and gives two empty views, so text returns an empty
    // string for it.
    return {};
}

// English inserts the value as it is; Arabic isolates it.
std::string around(Lang lang, std::string_view english, std::string_view arabic, std::string_view value,
    std::string_view englishTail = {}, std::string_view arabicTail = {})
{
    // The pieces are joined as they are, with no space added, so prefixes end in their own space
    // and tails begin with whatever must follow the value. With the value F9, dontTap gives "Don't
    // tap. Hold down F9." in English; in Arabic the F9 is isolated and the full stop stays
    // outside, where it follows the direction of the sentence.
    if (lang == Lang::ar)
        return std::string(arabic) + BidiText::isolate(value) + std::string(arabicTail);
    return std::string(english) + std::string(value) + std::string(englishTail);
}

} // namespace

// Kinds with their own case are composed from the notice's payload or by another module; the
// others take their ready sentence from fixed. The result is an owned string because many
// sentences are put together on the spot.
std::string text(const Notice& notice, Lang lang)
{
    const std::string& value = notice.text();
    const bool arabic = lang == Lang::ar;
    switch (notice.kind()) {
    case NoticeKind::micProblem:
        return around(lang, "Microphone problem: ", "مشكلة في الميكروفون: ", value);
    // The language plays no part here: there is no prefix and no isolate, and an empty message
    // gives an empty text.
    case NoticeKind::server:
        return value;
    case NoticeKind::learningWorks:
        return around(lang, "Learning works in ", "التعلّم يعمل في ", value);
    case NoticeKind::learningUnavailable:
        return around(lang, "Learning isn't available in ", "التعلّم غير متاح في ", value);
    case NoticeKind::switchingWorks:
        return around(lang, "Style switching works in ", "تبديل الأسلوب يعمل في ", value);
    case NoticeKind::switchingCopyOnly:
        // The value stands in the middle, so both tails are used: Files gives "In Files, a new
        // style will be copied for you to paste". The English tail starts with its comma, the
        // Arabic one with a space.
        return around(
            lang, "In ", "في ", value, ", a new style will be copied for you to paste", " سيُنسخ الأسلوب الجديد لتلصقه");
    case NoticeKind::loginChangeFailed:
        return around(lang, "Couldn't change the login setting: ", "تعذّر تغيير إعداد تسجيل الدخول: ", value);
    case NoticeKind::profileImported:
        // A notice that carries no counts is worded with default ones, so a missing payload
        // doesn't throw. The milestone case below falls back in the same way.
        return ImportNotice::text(notice.importCounts().value_or(ImportCounts {}), arabic);
    case NoticeKind::dontTap:
        return around(lang, "Don't tap. Hold down ", "لا تضغط ضغطة سريعة. اضغط مطوّلًا على ", value, ".", ".");
    case NoticeKind::switchMicrophone:
        // The English prefix is empty because the name opens the sentence: "USB Mic connected.
        // Switch to it?" The Arabic puts its verb first, so the words before the name sit in the
        // prefix and the tail holds only the question.
        return around(lang, "", "تم توصيل ", value, " connected. Switch to it?", ". هل تريد التبديل إليه؟");
    case NoticeKind::milestone:
        return MilestoneCopy::title(notice.reachedMilestone().value_or(Milestone {}), notice.last30(), arabic);
    case NoticeKind::voiceProfileUpdated:
        // This one takes nothing from the notice. It has a case here because its wording comes
        // from MilestoneCopy, and so fixed lists it among the kinds it leaves empty.
        return MilestoneCopy::voiceProfileTitle(arabic);
    case NoticeKind::copiedPressCmdV:
        // An empty value means that there is no key to name, and the sentence below would end in
        // "press ." without one. With Ctrl+Shift+V it ends in "press Ctrl+Shift+V."
        if (value.empty())
            return arabic ? "تعذّرت الكتابة هنا، فلا مفتاح يلصق في هذا التطبيق. تم نسخ النص."
                          : "Couldn't type here: no key pastes in this app. Text copied.";
        // Key names read left to right inside the Arabic sentence too.
        return arabic ? "تعذّرت الكتابة هنا. تم نسخ النص، اضغط \u2066" + value + "\u2069."
                      : "Couldn't type here. Text copied, press " + value + ".";
    default: {
        // The views are copied into a string only for the chosen language. A kind without wording
        // gives an empty string.
        const Wording wording = fixed(notice.kind());
        return std::string(arabic ? wording.arabic : wording.english);
    }
    }
}

// Each label is a whole literal with nothing inserted, so a view is enough and stays valid after
// the call. A label that had to be composed could not be returned this way.
std::string_view action(NoticeAction action, Lang lang)
{
    const bool arabic = lang == Lang::ar;
    switch (action) {
    case NoticeAction::undo:
        return arabic ? "تراجع" : "Undo";
    case NoticeAction::openHistory:
        return arabic ? "افتح السجل" : "Open History";
    case NoticeAction::cancel:
        return arabic ? "إلغاء" : "Cancel";
    case NoticeAction::selectMicrophone:
        return arabic ? "اختر الميكروفون" : "Select microphone";
    case NoticeAction::recoverText:
        return arabic ? "استعد النص" : "Recover text";
    case NoticeAction::great:
        return arabic ? "رائع" : "Great";
    case NoticeAction::disable:
        return arabic ? "إيقاف" : "Disable";
    case NoticeAction::insert:
        // The Arabic says "write", the same verb that micDisconnected uses for putting the
        // recorded text in.
        return arabic ? "اكتب" : "Insert";
    case NoticeAction::switchMicrophone:
        return arabic ? "بدّل" : "Switch";
    case NoticeAction::dontSwitch:
        // The Arabic is worded by what happens, "stay on the current one", and not as a negated
        // form of the Switch label.
        return arabic ? "ابقَ على الحالي" : "Don't switch";
    case NoticeAction::download:
        return arabic ? "تنزيل" : "Download";
    case NoticeAction::share:
        return arabic ? "شارك" : "Share";
    case NoticeAction::addToLinkedIn:
        // The service's name is isolated by its own first strong letter, so it reads left to right
        // inside the Arabic label.
        return arabic ? "أضف إلى \u2068LinkedIn\u2069" : "Add to LinkedIn";
    }
    // An action that no case names gets an empty label.
    return {};
}

} // namespace zorvi::NoticeCopy
