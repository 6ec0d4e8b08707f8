// Any bytes as the layout of each step window. The loader refuses what it cannot
// use with a message; what it accepts must build into a window, with its guide. Neither may crash, hang,
// overflow or take memory without bound, whatever the bytes.

#include "guide/lesson.h"
#include "layout/layoutloader.h"
#include "window/formbuilder.h"
#include "window/tform.h"
#include "stepwindows.h"

#include <QApplication>

#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Controls need an application; nothing is ever shown, so no display either.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: a static one would be torn down after Qt's own statics at exit,
    // and its font database cleanup would then crash. It lives as long as the process.
    new QApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static TPictureStore pictures;  // the built-in pictures, decoded once
    const QByteArray json = QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    static const auto classes = StepClasses();
    for (const TFormClass *formClass : classes) {
        TResult<TFormLayout> layout = LoadFormLayout(formClass->ResourceName(), json, *formClass, pictures);
        if (!layout) {
            if (layout.Error().isEmpty())
                std::abort();  // a refusal must say what is wrong
            continue;
        }
        // Guided, as --guided builds it: a guide for what its section says.
        TGuidedLesson::Adjust(*layout);
        std::unique_ptr<TForm> form(formClass->CreateInstance());
        BuildForm(*form, std::move(*layout), *formClass);
        TGuidedLesson lesson;
        lesson.Guide(*form);
    }
    return 0;
}
