#include "Onboarding/QuietSpeakingGuide.h"

namespace zorvi::QuietSpeakingGuide {

std::string title(Lang lang)
{
    return lang == Lang::ar ? "الإملاء وحولك أشخاص" : "Dictating around other people";
}

std::string intro(Lang lang)
{
    return lang == Lang::ar ? "لا داعي لرفع صوتك ليسمعك زورفي. أربعة أمور تساعدك:"
                            : "You don't need to raise your voice for Zorvi to hear you. Four things help:";
}

std::vector<Step> steps(Lang lang)
{
    if (lang == Lang::ar)
        return {
            {"أوقف الأصوات", "من الإعدادات ← النظام، حتى لا يُسمع صوت البداية والنهاية."},
            {"قرّب الميكروفون", "سماعة الهاتف أو سماعة الرأس القريبة من فمك أفضل من ميكروفون اللابتوب."},
            {"تحدّث بصوت منخفض لكن واضح", "يسمع زورفي الصوت المنخفض، لكن الكلام غير الواضح أصعب."},
            {"استخدم ميكروفونًا سلكيًا إن أمكن", "يلتقط صوتك أنت، لا صوت المكان."},
        };
    return {
        {"Turn off the sounds", "In Settings → System, so nobody hears the start and stop chimes."},
        {"Bring the mic close", "Earbuds or a headset near your mouth beat the laptop's mic."},
        {"Speak softly but clearly", "Zorvi hears a low voice; mumbling is what's hard."},
        {"Prefer a wired mic", "It picks up your voice, not the room."},
    };
}

} // namespace zorvi::QuietSpeakingGuide
