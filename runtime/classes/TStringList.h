#pragma once
// An ordered list of strings: no sorted flag, no duplicate handling, Add
// always appends. Sorting and IndexOf use the case-insensitive collation.

#include <vector>

#include "runtime/classes/TPersistent.h"
#include "runtime/system/AnsiString.h"

namespace Classes {

class TStringList : public TPersistent {
public:
    TStringList() = default;
    ~TStringList() override;

    int Count() const { return static_cast<int>(strings_.size()); }

    // Indexes count from 0; a bad one throws EStringListError "List index out of bounds (N)".
    int Add(const System::AnsiString& s);
    void Insert(int index, const System::AnsiString& s);  // 0 <= index <= Count
    void Delete(int index);
    System::AnsiString& Get(int index);
    const System::AnsiString& Get(int index) const;
    void Exchange(int i, int j);
    int IndexOf(const System::AnsiString& s) const;  // -1 when absent
    void Clear();
    void Sort();

    // Every string followed by CR LF.
    System::AnsiString GetText() const;
    // CR LF, a lone CR and a lone LF each end a line; the text ends at its first NUL.
    void SetText(const System::AnsiString& text);

    // Throws EFOpenError "Cannot open file <name>"; a failed load leaves the list as it was.
    void LoadFromFile(const System::AnsiString& name);
    // Throws EFCreateError "Cannot create file <name>"; a failed save leaves the file as it was.
    void SaveToFile(const System::AnsiString& name) const;

private:
    void Check(int index, int limit) const;
    void QuickSort(int left, int right);

    std::vector<System::AnsiString> strings_;
};

}  // namespace Classes
