#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "platform/lattice/cstring.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ledgerbridge::host {

/// An SQLite database. Every failure is a `CCoreException`.
class Database {
public:
    struct Blob {
        std::string_view bytes;
    };
    using Parameter = std::variant<std::int64_t, TextView, Blob>;
    using Parameters = std::initializer_list<Parameter>;

    /// The current row of a query.
    class Row {
    public:
        explicit Row(sqlite3_stmt* statement) : statement_(statement) {}
        std::int64_t Integer(int column) const;
        /// Valid until the next row.
        std::string_view Bytes(int column) const;
        CString Text(int column) const { return CString::FromUtf8(Bytes(column)); }

    private:
        sqlite3_stmt* statement_;
    };

    /// Creates the file when it is missing.
    explicit Database(TextView path);

    /// Runs one statement, handing each row of its result to `onRow`.
    void Run(std::string_view sql, Parameters parameters = {}, const std::function<void(Row)>& onRow = {});
    /// Runs an INSERT and gives the id of the new row.
    std::int64_t Insert(std::string_view sql, Parameters parameters = {});
    /// Everything that `work` writes becomes durable together, or not at all when it throws.
    void Transaction(const std::function<void()>& work);

private:
    struct Closer {
        void operator()(sqlite3* connection) const;
    };

    void Check(int result) const;

    std::unique_ptr<sqlite3, Closer> connection_;
};

}  // namespace ledgerbridge::host
