#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/lattice/files.h"
#include "platform/spreadsheet/workbooks.h"
#include "platform/spreadsheet/xls/compound_file.h"
#include "platform/spreadsheet/xls/record_reader.h"

namespace ledgerbridge::spreadsheet::xls {

/// The bytes that pairs of hexadecimal digits spell; spaces are for the eye.
inline std::string Hex(std::string digits) {
    std::erase(digits, ' ');
    std::string bytes;
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

/// Tests that look at the records of a saved book.
class SavedStreamTest : public testing::Test {
protected:
    /// Saves the book and goes on with what the file holds.
    void Reload() {
        ASSERT_TRUE(book_->save(path_));
        stream_ = ReadCompoundFile(ReadFileBytes(path_).value()).workbook;
        book_ = OpenBook(path_);
        ASSERT_TRUE(book_);
    }

    std::vector<Record> All(RecordId id) const {
        std::vector<Record> found;
        for (RecordReader in(stream_); in.remaining() >= kRecordHeaderSize;) {
            if (const Record record = in.Next(); record.id == id) found.push_back(record);
        }
        return found;
    }

    std::string_view Only(RecordId id) const {
        const std::vector<Record> found = All(id);
        EXPECT_EQ(found.size(), 1u);
        return found.at(0).body;
    }

    Sheet& sheet(int index = 0) const { return *book_->getSheet(index); }

    const WorkingFolder folder_;
    const CString path_ = folder_.Path() + L"book.xls";
    BookPtr book_ = CreateXlsBook();
    std::string stream_;
};

}  // namespace ledgerbridge::spreadsheet::xls
