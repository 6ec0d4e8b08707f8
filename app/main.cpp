// mailtrainer: step windows that walk a learner through registering a mailbox and
// sending a first letter. Which edition this is depends only on the layouts the
// executable embeds.

#include "app/toolkit.h"
#include "app/tapplication.h"
#include "speech/tspeaker.h"
#include "stepwindows.h"

#include <optional>

int main(int argc, char *argv[])
{
    TToolkit toolkit(argc, argv);  // the run time and the toolkit
    return toolkit.Execute([&toolkit] {
        const TCommandLine &line = toolkit.CommandLine();
        std::optional<TSpeaker> speaker;      // --speak only
        std::optional<TGuidedLesson> lesson;  // guided mode only; outlives the windows it guides
        TApplication application;
        Application->Initialize();
        if (line.guided) {
            Application->SetLesson(&lesson.emplace());
            // Every band text a guide shows, and each one asked for again, spoken aloud; where
            // that cannot be, the band says so once (stderr alone goes unseen on Windows).
            if (line.speak) {
                QObject::connect(&*lesson, &TGuidedLesson::Prompt, &speaker.emplace(), &TSpeaker::Say);
                QObject::connect(&*speaker, &TSpeaker::Unavailable, &*lesson, &TGuidedLesson::SpeechUnavailable);
            }
        }
        MAILTRAINER_STEPS(MAILTRAINER_CREATE_FORM)  // Form1, the main window, first
        return Application->Run();
    });
}
