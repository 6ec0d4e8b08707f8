#pragma once
// What a window class declares about itself, known before any window exists: its class
// name, the controls it keeps as members and the handlers a layout may bind by name.
// The loader checks a layout against this; the builder binds through it.
//
//   const TFormClass &TForm1::Class() {
//       static const TFormClass cls =
//           TForm1Controls::Bind<TForm1>(TFORM_CLASS(TForm1)).TFORM_HANDLER(TForm1, Button1Click);
//       return cls;
//   }
//
// The members and their binding are written by the build from the window's layouts
// (forms/controls.cmake); the macros name each class and handler once, as the code
// spells it, so a renamed handler cannot drift from the name its layout binds.

#include "schema/values.h"

#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class TForm;
using TObject = QObject;

class TFormClass {
public:
    struct MemberSlot {
        QString name;
        TControlKind kind;
        bool optional;  // present only in the editions whose layouts carry it
        std::function<void(TForm &, QWidget *)> bind;
    };
    struct HandlerSlot {
        QString name;
        std::function<void(TForm &, TObject *)> call;
    };

    template <class F>
    static TFormClass Of(QString className)
    {
        TFormClass cls;
        cls.m_className = std::move(className);
        cls.m_create = [] {
            return static_cast<TForm *>(new F);
        };
        return cls;
    }

    template <class F, class C>
    TFormClass &Member(QString name, C *F::*member)
    {
        return AddMember(std::move(name), member, false);
    }

    template <class F, class C>
    TFormClass &OptionalMember(QString name, C *F::*member)
    {
        return AddMember(std::move(name), member, true);
    }

    template <class F>
    TFormClass &Handler(QString name, void (F::*method)(TObject *))
    {
        m_handlers.push_back({std::move(name), [method](TForm &form, TObject *sender) {
                                  (static_cast<F &>(form).*method)(sender);
                              }});
        return *this;
    }

    const QString &ClassName() const { return m_className; }
    QString ResourceName() const { return m_className.toUpper(); }
    const std::vector<MemberSlot> &Members() const { return m_members; }
    const std::vector<HandlerSlot> &Handlers() const { return m_handlers; }
    const MemberSlot *FindMember(const QString &name) const;
    const HandlerSlot *FindHandler(const QString &name) const;
    TForm *CreateInstance() const { return m_create(); }

private:
    template <class F, class C>
    TFormClass &AddMember(QString name, C *F::*member, bool optional)
    {
        m_members.push_back({std::move(name), C::Kind, optional, [member](TForm &form, QWidget *control) {
                                 static_cast<F &>(form).*member = static_cast<C *>(control);
                             }});
        return *this;
    }

    QString m_className;
    std::function<TForm *()> m_create;
    std::vector<MemberSlot> m_members;
    std::vector<HandlerSlot> m_handlers;
};

#define TFORM_CLASS(F) TFormClass::Of<F>(QStringLiteral(#F))
#define TFORM_HANDLER(F, method) Handler(QStringLiteral(#method), &F::method)
