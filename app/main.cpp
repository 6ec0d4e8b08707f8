// mailtrainer: step windows that walk a learner through registering a mailbox and
// sending a first letter. Which edition this is depends only on the layouts the
// executable embeds.

#include "app/toolkit.h"
#include "app/tapplication.h"
#include "stepwindows.h"

int main(int argc, char *argv[])
{
    TToolkit toolkit(argc, argv);  // the run time and the toolkit
    return toolkit.Execute([] {
        TApplication application;
        Application->Initialize();
        MAILTRAINER_STEPS(MAILTRAINER_CREATE_FORM)  // Form1, the main window, first
        return Application->Run();
    });
}
