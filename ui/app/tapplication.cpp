#include "app/tapplication.h"

#include "app/windowicon.h"
#include "base/failure.h"
#include "controls/timage.h"
#include "layout/layoutloader.h"

#include <QApplication>
#include <QTimer>

TApplication *Application = nullptr;

TApplication::TApplication(QString layoutFolder, TPictureStore &pictures)
    : m_layoutFolder(std::move(layoutFolder)), m_pictures(pictures)
{
    Application = this;
    // Closing rules are the step windows' own (FormClosed); Qt would also ignore tool windows.
    QApplication::setQuitOnLastWindowClosed(false);
}

TApplication::~TApplication()
{
    DestroyForms();
    if (Application == this)
        Application = nullptr;
}

void TApplication::DestroyForms()
{
    while (!m_forms.empty()) {  // last created, first destroyed
        OwnedForm owned = std::move(m_forms.back());
        m_forms.pop_back();
        owned.forget();
    }
    m_mainForm = nullptr;
}

void TApplication::SetLesson(TGuidedLesson *lesson)
{
    m_lesson = lesson;
    QObject::connect(
        lesson, &TGuidedLesson::StartAgainAsked, lesson, [this] { StartAgain(); }, Qt::QueuedConnection);
}

void TApplication::StartAgain()
{
    DestroyForms();
    m_paintedAhead = false;  // the fresh windows are drawn ahead too
    for (const std::function<void()> &create : std::exchange(m_creators, {}))
        create();
    if (!m_failed && m_mainForm)
        m_mainForm->Show();
}

void TApplication::Initialize() { QApplication::setWindowIcon(LoadWindowIcon()); }

std::unique_ptr<TForm> TApplication::CreateFormOf(const TFormClass &formClass)
{
    TResult<TFormLayout> layout = LoadBuiltInLayout(formClass, m_pictures, m_layoutFolder);
    if (!layout) {
        ReportFailure(TFailureStage::StartUp, layout.Error(),
                      QStringLiteral("Не удалось построить окно %1: его описание внутри программы повреждено.")
                          .arg(formClass.ClassName()));
        m_failed = true;
        return nullptr;
    }
    if (m_lesson)
        TGuidedLesson::Adjust(*layout);
    std::unique_ptr<TForm> form(formClass.CreateInstance());
    BuildForm(*form, std::move(*layout), formClass);
    if (m_lesson)
        m_lesson->Guide(*form);
    // The main window is drawn first, so its pictures cost it nothing more decoded here,
    // and one that does not decode stops start-up before any window shows. The others'
    // are decoded at their first drawing, which is off screen once the main window has
    // been drawn (FormFirstPainted); decoded here, they would hold up step 1's first
    // drawing. The build has decoded every built-in picture.
    if (m_mainForm)
        return form;
    for (const TImage *image : form->findChildren<TImage *>(QString(), Qt::FindDirectChildrenOnly))
        if (const QString fault = image->DecodePicture(); !fault.isEmpty()) {
            ReportFailure(TFailureStage::StartUp, QStringLiteral("%1: %2").arg(formClass.ResourceName(), fault),
                          QStringLiteral("Не удалось построить окно %1: его картинка внутри программы повреждена.")
                              .arg(formClass.ClassName()));
            m_failed = true;
            return nullptr;
        }
    return form;
}

void TApplication::Adopt(std::unique_ptr<TForm> form, std::function<void()> forget)
{
    if (!m_mainForm)
        m_mainForm = form.get();
    form->SetMainForm(m_mainForm);
    QObject::connect(form.get(), &TForm::Closed, form.get(), [this](TForm *closed) { FormClosed(closed); });
    QObject::connect(form.get(), &TForm::FirstPainted, form.get(), [this](TForm *shown) { FormFirstPainted(shown); });
    m_forms.push_back({std::move(form), std::move(forget)});
}

int TApplication::Run()
{
    if (m_failed)
        return kFailureExitCode;
    if (!m_mainForm || m_terminated)
        return 0;
    m_mainForm->Show();
    return QApplication::exec();
}

void TApplication::Terminate()
{
    // QApplication::exit does nothing before exec starts, so Run checks this flag as well.
    m_terminated = true;
    QApplication::exit(0);
}

void TApplication::FormFirstPainted(TForm *form)
{
    if (form != m_mainForm || std::exchange(m_paintedAhead, true))
        return;
    QTimer::singleShot(kPaintAheadAfter, form, [this] {
        for (const OwnedForm &owned : m_forms)
            if (!owned.form->isVisible())
                owned.form->PaintAhead();
    });
}

void TApplication::FormClosed(TForm *form)
{
    // A process left running with nothing on screen could only be ended from a task
    // manager, so a close that leaves no step window visible ends the program too.
    bool othersVisible = false;
    for (const OwnedForm &owned : m_forms)
        othersVisible = othersVisible || (owned.form.get() != form && owned.form->isVisible());
    if (form == m_mainForm || !othersVisible)
        Terminate();
}
