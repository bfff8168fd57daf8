// The actions of one snapping operation, in the order they were made. The
// log owns its actions: it deletes them when reset or destroyed, and a
// copy of a log copies each action.
#pragma once

#include "diagcore/interaction/KelAction.h"
#include "diagcore/model/KeObjList.h"

class KelActionLog {
public:
    KelActionLog() = default;
    KelActionLog(const KelActionLog& other);
    KelActionLog& operator=(const KelActionLog& other);
    ~KelActionLog();

    BOOL IsEmpty() const { return m_actions.IsEmpty(); }
    // Null when empty.
    KelAction* GetLastAction() const;
    BOOL IsSingleAction() const { return m_actions.GetCount() == 1; }
    // The first action; null when empty.
    KelAction* GetSingleAction() const;
    // Appended; the log owns it from here. Null is not added.
    void AddAction(KelAction* action);
    // Deletes every action.
    void Reset() { m_actions.DeleteAll(); }
    KeObjList<KelAction>& GetActionList() { return m_actions; }
    const KeObjList<KelAction>& GetActionList() const { return m_actions; }
    // The snap action of the smallest distance, the earliest of equals;
    // null when the log holds none.
    KelActionSnap* GetSnapAction_MinDistance() const;

private:
    void CopyFrom(const KelActionLog& other);

    KeObjList<KelAction> m_actions;   ///< owned, in order
};
