/*
 * Finds declared members and handlers by exact name; the returned pointers lead into the class's
 * own vectors, so later additions can invalidate them.
 */
#include "schema/formclass.h"

const TFormClass::MemberSlot *TFormClass::FindMember(const QString &name) const
{
    for (const MemberSlot &member : m_members)
        if (member.name == name)
            return &member;
    return nullptr;
}

const TFormClass::HandlerSlot *TFormClass::FindHandler(const QString &name) const
{
    for (const HandlerSlot &handler : m_handlers)
        if (handler.name == name)
            return &handler;
    return nullptr;
}
