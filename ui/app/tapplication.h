#pragma once
// The application object: it owns the step windows for the whole run. The first
// window created is the main window; Run shows it and processes events until
// Terminate. The global Application points at the one instance while it lives.
//
//   Application->Initialize();
//   Application->CreateForm(Form1);   // built hidden from layout TFORM1
//   return Application->Run();

#include "base/errors.h"
#include "window/formbuilder.h"
#include "media/picturestore.h"
#include "window/tform.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TApplication {
public:
    // Layouts and the icon are read from the program's built-in resources unless told otherwise.
    explicit TApplication(QString layoutFolder = QStringLiteral(":/layouts"));
    ~TApplication();
    TApplication(const TApplication &) = delete;
    TApplication &operator=(const TApplication &) = delete;

    void Initialize();  // takes MAINICON as the icon of every window

    // Builds a window of class F from its layout and stores it in `instance`. On failure
    // `instance` is null and EToolkitError says what could not be built and why.
    template <class F>
    void CreateForm(F *&instance)
    {
        instance = nullptr;
        std::unique_ptr<TForm> form = CreateFormOf(F::Class());
        instance = static_cast<F *>(form.get());
        Adopt(std::move(form), [&instance] { instance = nullptr; });
    }

    int Run();
    void Terminate();
    bool Terminated() const { return m_terminated; }

    TForm *MainForm() const { return m_mainForm; }

    // Called by a window that has just been closed.
    void FormClosed(TForm *form);

private:
    std::unique_ptr<TForm> CreateFormOf(const TFormClass &formClass);
    void Adopt(std::unique_ptr<TForm> form, std::function<void()> forget);

    struct OwnedForm {
        std::unique_ptr<TForm> form;
        std::function<void()> forget;  // clears the global that names it
    };
    QString m_layoutFolder;
    TPictureStore m_pictures;
    std::vector<OwnedForm> m_forms;
    TForm *m_mainForm = nullptr;
    bool m_terminated = false;
};

extern TApplication *Application;
