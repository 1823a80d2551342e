/*
 * Supplies the fixed example texts of the built-in transforms through a switch without a default
 * case.
 */
#include "Styles/BuiltinTransform.h"

namespace zorvi {

TransformSample sample(BuiltinTransform transform)
{
    switch (transform) {
    case BuiltinTransform::polish:
        return {"اممم يعني الاجتماع اتأجل لبكرة فابعتلي الملفات", "الاجتماع اتأجل لبكرة، فابعتلي الملفات."};
    case BuiltinTransform::promptEngineer:
        return {"عايز أعمل خطة محتوى لرمضان للبراند",
            "You are a content strategist.\nGoal: a Ramadan content plan for the brand."};
    case BuiltinTransform::fusha:
        return {"الاجتماع اتأجل لبكرة", "تقرر تأجيل الاجتماع إلى الغد."};
    case BuiltinTransform::english:
        return {"الاجتماع اتأجل لبكرة", "The meeting was moved to tomorrow."};
    // Leaves the switch for the return below it, so the function returns a sample on every path,
    // even for a value outside the enum.
    case BuiltinTransform::professional:
        break;
    }
    return {"ابعتلي الملف بسرعة", "ممكن ترسل لي الملف في أقرب وقت؟"};
}

} // namespace zorvi
