#pragma once
// The application object: it owns the step windows for the whole run. Each window is
// built by CreateForm and kept, with its pictures once decoded, until the application
// goes. The first window created is the main window; Run shows it and processes events
// until Terminate. Closing the main window ends the program, and so does a close that leaves
// no window visible. The global Application points at the one instance while it lives.
//
//   Application->Initialize();
//   Application->CreateForm(Form1);   // built hidden from layout TFORM1
//   return Application->Run();

#include "guide/lesson.h"
#include "window/formbuilder.h"
#include "media/picturestore.h"
#include "window/tform.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class TApplication {
public:
    // Layouts and pictures are read from the program's built-in resources unless told
    // otherwise.
    explicit TApplication(QString layoutFolder = QStringLiteral(":/layouts"),
                          TPictureStore &pictures = TPictureStore::BuiltIn());
    ~TApplication();
    TApplication(const TApplication &) = delete;
    TApplication &operator=(const TApplication &) = delete;

    void Initialize();  // takes MAINICON as the icon of every window

    // Builds a window of class F from its layout and stores it in `instance`; the main
    // window's pictures are decoded too. A window that cannot be built, or a picture of
    // the main window that does not decode, is a start-up failure (base/failure.h): it is
    // reported, `instance` stays null, no further window is built and Run returns at once.
    template <class F>
    void CreateForm(F *&instance)
    {
        instance = nullptr;
        if (m_failed)
            return;
        m_creators.push_back([this, &instance] { CreateForm(instance); });
        std::unique_ptr<TForm> form = CreateFormOf(F::Class());
        if (!form)
            return;
        instance = static_cast<F *>(form.get());
        Adopt(std::move(form), [&instance] { instance = nullptr; });
    }

    // Guided mode, before the first CreateForm: every window gets its guide from the lesson
    // once it is built, and the lesson may ask for the lesson to start again.
    void SetLesson(TGuidedLesson *lesson);
    // Destroys every window and creates them afresh, as CreateForm made them, and shows
    // the first: nothing typed survives.
    void StartAgain();

    // The event loop's exit code, or kFailureExitCode after a failed start.
    int Run();
    void Terminate();
    bool Terminated() const { return m_terminated; }

    TForm *MainForm() const { return m_mainForm; }

    // How long after the main window is first drawn the hidden windows are drawn once off
    // screen (TForm::PaintAhead), their pictures decoded: the window manager and the screen
    // present the first frame undisturbed, and no person clicks this soon.
    static constexpr std::chrono::milliseconds kPaintAheadAfter{100};

private:
    // Null when the window cannot be built; the failure is reported by then.
    std::unique_ptr<TForm> CreateFormOf(const TFormClass &formClass);
    void Adopt(std::unique_ptr<TForm> form, std::function<void()> forget);
    void DestroyForms();
    void FormClosed(TForm *form);
    void FormFirstPainted(TForm *form);

    struct OwnedForm {
        std::unique_ptr<TForm> form;
        std::function<void()> forget;  // clears the global that names it
    };
    QString m_layoutFolder;
    TPictureStore &m_pictures;
    std::vector<OwnedForm> m_forms;
    std::vector<std::function<void()>> m_creators;  // each CreateForm, in order
    TGuidedLesson *m_lesson = nullptr;
    TForm *m_mainForm = nullptr;
    bool m_terminated = false;
    bool m_paintedAhead = false;
    bool m_failed = false;  // a window could not be built
};

extern TApplication *Application;
