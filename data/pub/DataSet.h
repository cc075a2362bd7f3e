#pragma once
// What the four game data sets share: their part files, the reading of the
// parts into records, the header of part 1, saving and deleting parts, and
// the state the download flow keeps with each set. A set is this template
// with its record type and a derived class that adds the set's lookups.

#include <array>
#include <exception>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "data/pub/Format.h"
#include "data/pub/PartFile.h"
#include "data/pub/PartLayout.h"
#include "data/pub/PartReader.h"
#include "data/pub/PubfileHeader.h"
#include "runtime/classes/TStringList.h"
#include "runtime/compat/Path.h"
#include "runtime/system/AnsiString.h"

namespace morvane::pub {

template <class Derived, class Record>
class DataSet {
public:
    // What the download flow keeps per set while a data file comes in parts.
    struct Download {
        bool needed = false;
        int expectedPart = 1;  // the next part number to save or request
        int remainingRecords = 0;
        System::AnsiString referenceHeader;  // the first 10 bytes of the last part saved
    };

    DataSet(const Format& format, std::string_view prefixName, const System::AnsiString& folder, char keepParts)
        : format_(&format),
          prefixName_(prefixName),
          folder_(folder),
          prefix_(folder + System::AnsiString(prefixName)),
          keepParts_(keepParts) {}

    DataSet(DataSet&&) noexcept = default;
    DataSet& operator=(DataSet&&) noexcept = default;

    // Reads the parts from disk (parts null) or from parts[n - 1]; returns the
    // number of records. A loaded set stays as it is.
    int Load(const std::vector<System::AnsiString>* parts);

    // Reads the 10-byte header of part 1 on disk and its three numbers.
    void ReadHeader();

    bool SaveFilePart(int part, const System::AnsiString& text);

    // Removes every part file 1 to the last possible part; a missing one is
    // passed over.
    void DeleteFiles();

    void Clear() {
        records_.clear();
        static_cast<Derived&>(*this).ClearIndexes();
    }
    void ClearHeaders() { headers_.clear(); }
    void ClearFileParts() { fileParts_.Clear(); }

    // Reads the set afresh from another folder, which it keeps from then on.
    // The old records go first: a folder that does not load whole leaves the
    // set not loaded, with the records read before the bad part. The answer
    // is whether it loaded.
    bool LoadFrom(const System::AnsiString& folder);

    int Count() const { return static_cast<int>(records_.size()); }

    // The generic field reader at the read position of the part being read.
    int DecodeNumber(unsigned char width) {
        PartReader reader(part_.view(), position_);
        const int value = reader.Number(width);
        position_ = reader.Position();
        return value;
    }

    const Format& GetFormat() const { return *format_; }
    const System::AnsiString& Folder() const { return folder_; }
    const System::AnsiString& FilePrefix() const { return prefix_; }
    void SetFilePrefix(const System::AnsiString& prefix) { prefix_ = prefix; }
    char KeepParts() const { return keepParts_; }

    bool IsLoaded() const { return loaded_; }
    // The data held no longer counts as the server's version: the next Load
    // reads it again.
    void ForgetLoaded() { loaded_ = false; }
    bool IsHeaderMissing() const { return headerMissing_; }
    bool HasLongName() const { return longName_; }
    // The header of the data the set holds (the first part read by Load).
    const System::AnsiString& LoadedHeader() const { return loadedHeader_; }
    // What ReadHeader found on disk.
    const System::AnsiString& HeaderText() const { return headerText_; }
    int HeaderIdentity1() const { return headerIdentity1_; }
    int HeaderIdentity2() const { return headerIdentity2_; }
    int HeaderRecordCount() const { return headerRecordCount_; }

    const std::vector<PubfileHeader>& PartHeaders() const { return headers_; }
    // The raw text of every part read, kept only when the set was made to.
    const ::Classes::TStringList& FileParts() const { return fileParts_; }

    Download download;

protected:
    // The record at a 0-based index clamped to the records held; a zeroed
    // record when there is none. Mended: an empty set has no record to clamp
    // to, and reading one would run past the end of the list.
    Record* ClampedRecord(int index) {
        if (records_.empty()) {
            blank_ = Record();
            return &blank_;
        }
        if (index < 0) index = 0;
        if (index >= Count()) index = Count() - 1;
        return records_[static_cast<std::size_t>(index)].get();
    }

    // The record with that id, or null outside 1..Count().
    Record* ById(int id) const {
        return id >= 1 && id <= Count() ? records_[static_cast<std::size_t>(id - 1)].get() : nullptr;
    }

    // Hooks the item set replaces to keep its indexes.
    void ClearIndexes() {}
    void Indexed(Record*) {}

    std::vector<std::unique_ptr<Record>> records_;

private:
    System::AnsiString PartPath(int part) const { return prefix_ + PartName(part, *format_); }
    int ReadPart(PubfileHeader& header, int recordsInPart, int expected);
    std::unique_ptr<Record> ReadRecord(PartReader& reader, PubfileHeader& header);

    const Format* format_;
    std::string_view prefixName_;
    System::AnsiString folder_;
    System::AnsiString prefix_;
    char keepParts_ = 0;

    bool loaded_ = false;
    bool headerMissing_ = false;
    bool longName_ = false;
    System::AnsiString loadedHeader_;
    System::AnsiString headerText_;
    int headerIdentity1_ = 0;
    int headerIdentity2_ = 0;
    int headerRecordCount_ = 0;
    std::vector<PubfileHeader> headers_;
    ::Classes::TStringList fileParts_;

    // The part being read, and where.
    System::AnsiString part_;
    std::size_t position_ = 0;

    Record blank_;
};

template <class Derived, class Record>
int DataSet<Derived, Record>::Load(const std::vector<System::AnsiString>* parts) {
    if (loaded_) {
        return 0;
    }
    Clear();
    headers_.clear();
    fileParts_.Clear();
    loadedHeader_ = System::AnsiString();
    longName_ = false;
    try {
        int expected = 0;
        for (int part = 1; part <= kMaxParts; ++part) {
            if (parts != nullptr) {
                if (static_cast<std::size_t>(part) > parts->size()) {
                    return static_cast<int>(parts->size());
                }
                part_ = (*parts)[static_cast<std::size_t>(part - 1)];
            } else {
                part_ = Read(PartPath(part), -1);
            }
            const int recordsInPart = CountRecords(part_.view(), *format_);
            if (recordsInPart < 0) {
                headerMissing_ = true;
                return Count();
            }
            if (keepParts_) {
                fileParts_.Add(part_);
            }
            if (loadedHeader_.IsEmpty()) {
                loadedHeader_ = part_.SubString(1, static_cast<int>(kHeaderSize));
            }
            PubfileHeader header;
            header.fileName = PartPath(part);
            PartReader numbers(part_.view(), kIdentity1Offset);
            header.identity1 = numbers.Field(2);
            header.identity2 = numbers.Field(2);
            header.recordCount = numbers.Field(2);
            header.headerByte = numbers.Field(1);
            if (part == 1) {
                expected = header.recordCount;
            }
            headers_.push_back(header);
            ReadPart(headers_.back(), recordsInPart, expected);
            if (Count() >= expected) {
                loaded_ = true;
                return Count();
            }
        }
        // Every part there may be was read and records are still missing.
        return Count();
    } catch (const std::exception&) {
        loaded_ = false;
        return 0;
    }
}

template <class Derived, class Record>
int DataSet<Derived, Record>::ReadPart(PubfileHeader& header, int recordsInPart, int expected) {
    PartReader reader(part_.view(), kHeaderSize);
    int taken = 0;
    while (!reader.AtEnd() && Count() < expected && taken < recordsInPart) {
        std::unique_ptr<Record> record = ReadRecord(reader, header);
        Record* held = record.get();
        records_.push_back(std::move(record));
        static_cast<Derived&>(*this).Indexed(held);
        ++taken;
    }
    position_ = reader.Position();
    header.recordsTaken = taken;
    if (header.status != PubfileHeader::kLongName) {
        header.status = PubfileHeader::kDone;
    }
    return taken;
}

template <class Derived, class Record>
std::unique_ptr<Record> DataSet<Derived, Record>::ReadRecord(PartReader& reader, PubfileHeader& header) {
    auto record = std::make_unique<Record>();
    record->id = Count() + 1;
    std::array<int, 2> lengths{};
    for (int i = 0; i < format_->namesPerRecord && i < 2; ++i) {
        lengths[static_cast<std::size_t>(i)] = NameLength(reader.Byte());
    }
    std::array<System::AnsiString, 2> names;
    for (int i = 0; i < format_->namesPerRecord && i < 2; ++i) {
        const int length = lengths[static_cast<std::size_t>(i)] < 0 ? 0 : lengths[static_cast<std::size_t>(i)];
        names[static_cast<std::size_t>(i)] = System::AnsiString(reader.Bytes(static_cast<std::size_t>(length)));
        if (length > kLongNameLength) {
            longName_ = true;
            header.status = PubfileHeader::kLongName;
        }
    }
    record->name = names[0];
    if constexpr (requires { record->secondName; }) {
        record->secondName = names[1];
    }
    std::array<int, Record::kFieldCount> fields{};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        fields[i] = reader.Field(Record::kWidths[i]);
    }
    record->Assign(fields);
    return record;
}

template <class Derived, class Record>
void DataSet<Derived, Record>::ReadHeader() {
    headerText_ = Read(PartPath(1), static_cast<int>(kHeaderSize));
    const std::string_view text = headerText_.view();
    headerIdentity1_ = headerIdentity2_ = headerRecordCount_ = 0;
    if (text.size() < kHeaderSize || text.substr(0, format_->magic.size()) != format_->magic) {
        headerMissing_ = true;
        return;
    }
    headerMissing_ = false;
    PartReader numbers(text, kIdentity1Offset);
    headerIdentity1_ = numbers.Field(2);
    headerIdentity2_ = numbers.Field(2);
    headerRecordCount_ = numbers.Field(2);
}

template <class Derived, class Record>
bool DataSet<Derived, Record>::SaveFilePart(int part, const System::AnsiString& text) {
    // The part number comes from the server; only the numbers a file can have
    // make a part file name.
    if (part < 1 || part > kMaxParts) {
        return false;
    }
    return Save(PartPath(part), text.view());
}

template <class Derived, class Record>
void DataSet<Derived, Record>::DeleteFiles() {
    // Mended: stopping after part 100, or at the first part missing, left
    // later parts of an older version on disk, to be read as part of the
    // next download.
    for (int part = 1; part <= kMaxParts; ++part) {
        compat::PathRemove(PartPath(part).c_str());
    }
}

template <class Derived, class Record>
bool DataSet<Derived, Record>::LoadFrom(const System::AnsiString& folder) {
    folder_ = folder;
    prefix_ = folder + System::AnsiString(prefixName_);
    Clear();
    loaded_ = false;
    headerMissing_ = false;
    Load(nullptr);
    return loaded_;
}

}  // namespace morvane::pub
