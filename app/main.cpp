// mailtrainer: step windows that walk a learner through registering a mailbox and
// sending a first letter. Which edition this is depends only on the layouts the
// executable embeds.

#include "app/toolkit.h"
#include "app/tapplication.h"
#include "stepwindows.h"

#include <optional>

int main(int argc, char *argv[])
{
    TToolkit toolkit(argc, argv);  // the run time and the toolkit
    return toolkit.Execute([&toolkit] {
        const TCommandLine &line = toolkit.CommandLine();
        std::optional<TGuidedLesson> lesson;  // guided mode only; outlives the windows it guides
        TApplication application;
        Application->Initialize();
        // The first step shows soonest: the others are built once it has been drawn.
        Application->SetBuildPlan(TBuildPlan::MainFormFirst);
        if (line.guided) {
            Application->SetLesson(&lesson.emplace());
            // Spoken prompts (line.speak): every band text a guide shows, and each one
            // asked for again, arrives as lesson->Prompt(text); the speaker says it from there.
        }
        MAILTRAINER_STEPS(MAILTRAINER_CREATE_FORM)  // Form1, the main window, first
        return Application->Run();
    });
}
