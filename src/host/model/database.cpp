#include "host/model/database.h"

#include <sqlite3.h>

#include "platform/lattice/exception.h"
#include "platform/lattice/files.h"

namespace ledgerbridge::host {
namespace {

int Bind(sqlite3_stmt* statement, int index, std::int64_t number) {
    return sqlite3_bind_int64(statement, index, number);
}

int Bind(sqlite3_stmt* statement, int index, TextView text) {
    const std::string utf8 = ToUtf8(text);
    return sqlite3_bind_text64(statement, index, utf8.c_str(), utf8.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

int Bind(sqlite3_stmt* statement, int index, Database::Blob blob) {
    if (blob.bytes.empty()) return sqlite3_bind_zeroblob(statement, index, 0);
    return sqlite3_bind_blob64(statement, index, blob.bytes.data(), blob.bytes.size(), SQLITE_STATIC);
}

}  // namespace

std::int64_t Database::Row::Integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

std::string_view Database::Row::Bytes(int column) const {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    return {bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))};
}

void Database::Closer::operator()(sqlite3* connection) const {
    sqlite3_close(connection);
}

Database::Database(TextView path) {
    sqlite3* connection = nullptr;
    const int result = sqlite3_open(NativePath(path).c_str(), &connection);
    connection_.reset(connection);
    Check(result);
}

void Database::Run(std::string_view sql, Parameters parameters, const std::function<void(Row)>& onRow) {
    sqlite3_stmt* prepared = nullptr;
    Check(
        sqlite3_prepare_v2(connection_.get(), sql.data(), static_cast<int>(sql.size()), &prepared, nullptr));
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(prepared, sqlite3_finalize);

    int index = 0;
    for (const Parameter& parameter : parameters) {
        Check(std::visit([&](auto value) { return Bind(prepared, ++index, value); }, parameter));
    }
    int result = SQLITE_OK;
    while ((result = sqlite3_step(prepared)) == SQLITE_ROW) {
        if (onRow) onRow(Row(prepared));
    }
    Check(result);
}

std::int64_t Database::Insert(std::string_view sql, Parameters parameters) {
    Run(sql, parameters);
    return sqlite3_last_insert_rowid(connection_.get());
}

void Database::Transaction(const std::function<void()>& work) {
    Run("BEGIN IMMEDIATE");
    try {
        work();
        Run("COMMIT");
    } catch (...) {
        // After a full disk SQLite has rolled back already, so this may fail harmlessly.
        sqlite3_exec(connection_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void Database::Check(int result) const {
    if (result == SQLITE_OK || result == SQLITE_DONE) return;
    throw CCoreException(L"the workspace's database failed: " +
                         CString::FromUtf8(sqlite3_errmsg(connection_.get())));
}

}  // namespace ledgerbridge::host
