// mailtrainer: four step windows that walk a learner through registering a mailbox
// and sending a first letter. Which edition this is depends only on the layouts the
// executable embeds.

#include "app/toolkit.h"
#include "app/tapplication.h"
#include "unit1.h"
#include "unit2.h"
#include "unit3.h"
#include "unit4.h"

int main(int argc, char *argv[])
{
    TToolkit toolkit(argc, argv);  // the run time and the toolkit
    return toolkit.Execute([] {
        TApplication application;
        Application->Initialize();
        // The first step shows soonest: the others are built once it has been drawn.
        Application->SetBuildPlan(TBuildPlan::MainFormFirst);
        Application->CreateForm(Form1);
        Application->CreateForm(Form2);
        Application->CreateForm(Form3);
        Application->CreateForm(Form4);
        return Application->Run();
    });
}
