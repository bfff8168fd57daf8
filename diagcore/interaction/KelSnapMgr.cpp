/*
 * Keeps five lists of owned snap options and copies, reads, writes and fills them. Assignment and
 * reading both begin by deleting what is held, so options from two sources do not mix. Defaults go
 * into lists that are empty, which lets them be created after a read without touching what the
 * read brought in.
 */
#include "diagcore/interaction/KelSnapMgr.h"

#include "diagcore/model/KeArchiveOperators.h"
#include "uibase/KeArchive.h"

KE_IMPLEMENT_CLASS(KelSnapMgr, "KelSnapMgr")

namespace {

// Default priorities per list, in stored order, by option type.
const DWORD kDefaults[KelSnapMgr::listCount][3] = {
    {KelSnapOption::typeLine, KelSnapOption::typeGrid, 0},
    {KelSnapOption::typeSymbol, KelSnapOption::typeLine, KelSnapOption::typeGrid},
    {KelSnapOption::typeLine, KelSnapOption::typeGrid, 0},
    {KelSnapOption::typeGrid, 0, 0},
    {KelSnapOption::typeSymbol, KelSnapOption::typeLine, KelSnapOption::typeGrid},
};

// Returns null for the zeros that pad the short rows of kDefaults, and the caller skips those. The
// row with the grid and two zeros thus yields one option.
KelSnapOption* NewOption(DWORD type)
{
    switch (type) {
    case KelSnapOption::typeLine: return new KelLineSnapOption;
    case KelSnapOption::typeSymbol: return new KelSymbolSnapOption;
    case KelSnapOption::typeGrid: return new KelGridSnapOption;
    default: return nullptr;
    }
}

} // namespace

KelSnapMgr::~KelSnapMgr()
{
    DeleteAll();
}

void KelSnapMgr::DeleteAll()
{
    for (auto& list : m_lists)
        list.DeleteAll();
}

KelSnapMgr& KelSnapMgr::operator=(const KelSnapMgr& other)
{
    // Without this check DeleteAll would destroy the very options about to be cloned.
    if (&other == this)
        return *this;
    DeleteAll();
    for (int i = 0; i < listCount; ++i) {
        const auto& from = other.m_lists[i];
        for (POSITION p = from.GetHeadPosition(); p;)
            if (auto* option = static_cast<KelSnapOption*>(from.GetNext(p)))
                m_lists[i].AddTail(option->Clone());
    }
    return *this;
}

void KelSnapMgr::Load(KeArchive& ar)
{
    // Done outside the try block, before the first read, so the handler below meets just the
    // options this read has added.
    DeleteAll();
    try {
        for (auto& list : m_lists) {
            DWORD count = 0;
            ar.ReadDWord(count);
            // Read one by one: a count beyond the file ends in end-of-file.
            for (DWORD i = 0; i < count; ++i) {
                KelSnapOption* option = nullptr;
                KeReadOwnedObject(ar, option);
                if (option)
                    list.AddTail(option);
            }
        }
    } catch (...) {
        // The archive must not hand out options that are gone.
        for (auto& list : m_lists)
            for (POSITION p = list.GetHeadPosition(); p;)
                ar.ForgetObject(static_cast<KelSnapOption*>(list.GetNext(p)));
        // Has to follow the walk above, which needs the pointers while the options still exist.
        // The exception then goes on to the caller, who learns that the read failed.
        DeleteAll();
        throw;
    }
}

void KelSnapMgr::Store(KeArchive& ar) const
{
    // Written in array order, the order in which Load takes them back; reordering the lists would
    // change what a stored drawing means.
    for (const auto& list : m_lists)
        list.Store(ar);
}

void KelSnapMgr::CreateDefaultSnapOptions()
{
    for (int i = 0; i < listCount; ++i) {
        // Judged list by list: if one holds a single option and the others none, the four others
        // are filled and that one keeps its single entry.
        if (!m_lists[i].IsEmpty())
            continue;
        for (DWORD type : kDefaults[i])
            if (KelSnapOption* option = NewOption(type))
                m_lists[i].AddTail(option);
    }
}

// Compares the type numbers and not the classes, and passes over null entries.
BOOL KelSnapMgr::IsInList(const KeObjList<KelSnapOption>& list, DWORD type)
{
    for (POSITION p = list.GetHeadPosition(); p;) {
        auto* option = static_cast<KelSnapOption*>(list.GetNext(p));
        if (option && option->GetType() == type)
            return TRUE;
    }
    return FALSE;
}
