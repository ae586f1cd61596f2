#include "tools/dev_backend/database.h"

#include <memory>

namespace dev_backend {
namespace {

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

}  // namespace

Database::Database(const std::string& path) {
    const std::string target = path.empty() ? ":memory:" : path;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(target.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError("cannot open database " + target + ": " + message);
    }
    sqlite3_busy_timeout(db_, 5000);
    Exec("PRAGMA foreign_keys = ON");
    if (!path.empty()) Exec("PRAGMA journal_mode = WAL");
}

Database::~Database() { sqlite3_close(db_); }

void Database::Fail(const char* what) { throw DatabaseError(std::string(what) + ": " + sqlite3_errmsg(db_)); }

sqlite3_stmt* Database::Prepare(Sql sql, std::initializer_list<SqlValue> params) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_, sql.text, -1, &raw, nullptr) != SQLITE_OK) Fail("prepare");
    StatementPtr statement(raw);
    int index = 1;
    for (const SqlValue& value : params) {
        int rc = SQLITE_OK;
        if (const auto* i = std::get_if<std::int64_t>(&value)) {
            rc = sqlite3_bind_int64(raw, index, *i);
        } else if (const auto* s = std::get_if<std::string>(&value)) {
            rc = sqlite3_bind_text(raw, index, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
        } else {
            rc = sqlite3_bind_null(raw, index);
        }
        if (rc != SQLITE_OK) Fail("bind");
        ++index;
    }
    return statement.release();
}

void Database::Exec(Sql sql) {
    std::lock_guard lock(mutex_);
    if (sqlite3_exec(db_, sql.text, nullptr, nullptr, nullptr) != SQLITE_OK) Fail("exec");
}

std::vector<SqlRow> Database::Query(Sql sql, std::initializer_list<SqlValue> params) {
    std::lock_guard lock(mutex_);
    StatementPtr statement(Prepare(sql, params));
    std::vector<SqlRow> rows;
    for (;;) {
        const int rc = sqlite3_step(statement.get());
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) Fail("step");
        SqlRow row;
        const int columns = sqlite3_column_count(statement.get());
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(statement.get(), c)) {
                case SQLITE_INTEGER: row.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(statement.get(), c))); break;
                case SQLITE_NULL: row.emplace_back(nullptr); break;
                default: {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), c));
                    row.emplace_back(std::string(text ? text : "", sqlite3_column_bytes(statement.get(), c)));
                }
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<std::string> Database::QueryText(Sql sql, std::initializer_list<SqlValue> params) {
    auto rows = Query(sql, params);
    if (rows.empty() || rows[0].empty() || std::holds_alternative<std::nullptr_t>(rows[0][0])) return std::nullopt;
    return Text(rows[0][0]);
}

int Database::Run(Sql sql, std::initializer_list<SqlValue> params) {
    std::lock_guard lock(mutex_);
    StatementPtr statement(Prepare(sql, params));
    const int rc = sqlite3_step(statement.get());
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) Fail("step");
    return sqlite3_changes(db_);
}

void Database::Transaction(const std::function<void()>& work) {
    std::lock_guard lock(mutex_);
    Exec("BEGIN IMMEDIATE");
    try {
        work();
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    Exec("COMMIT");
}

std::string Database::Text(const SqlValue& value) {
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    if (const auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
    return {};
}

std::int64_t Database::Integer(const SqlValue& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) return *i;
    return 0;
}

}  // namespace dev_backend
