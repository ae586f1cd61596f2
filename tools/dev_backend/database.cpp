/*
 * Runs constant SQL text on one SQLite connection and hands results back as variant values. Query
 * and Run take the mutex, fetch the kept statement through a Bound that fills in its parameters,
 * step it, and let the Bound reset it on the way out. SQLite failures are turned into
 * DatabaseError by Fail, which adds the connection's latest error text. Transaction holds the same
 * recursive mutex around its callback, so the callback can call the other methods on its own
 * thread.
 */
#include "tools/dev_backend/database.h"

#include <memory>

namespace dev_backend {

// A kept statement with the call's values bound; reset (and its values cleared) when done, so the
// next use starts afresh even after a failure.
class Database::Bound {
public:
    // SQLite numbers parameters from 1, so the first value in the list goes to index 1. The caller
    // must hold the mutex, because the statement is shared by every use of the same literal.
    Bound(Database& db, Sql sql, std::initializer_list<SqlValue> params) : db_(db), statement_(db.Statement(sql)) {
        int index = 1;
        for (const SqlValue& value : params) {
            int rc = SQLITE_OK;
            if (const auto* i = std::get_if<std::int64_t>(&value)) {
                rc = sqlite3_bind_int64(statement_, index, *i);
            } else if (const auto* s = std::get_if<std::string>(&value)) {
                // The explicit size keeps text with embedded zero bytes whole, and
                // SQLITE_TRANSIENT makes SQLite take its own copy.
                rc = sqlite3_bind_text(statement_, index, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
            } else {
                rc = sqlite3_bind_null(statement_, index);
            }
            if (rc != SQLITE_OK) {
                // A constructor that throws gets no destructor call, so the kept statement must be
                // reset here.
                Reset();
                db_.Fail("bind");
            }
            ++index;
        }
    }
    ~Bound() { Reset(); }
    Bound(const Bound&) = delete;
    Bound& operator=(const Bound&) = delete;
    sqlite3_stmt* get() const { return statement_; }

private:
    void Reset() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    Database& db_;
    sqlite3_stmt* statement_;
};

Database::Database(const std::string& path) {
    const std::string target = path.empty() ? ":memory:" : path;
    // NOMUTEX turns off SQLite's own locking of the connection; mutex_ does that work, so no call
    // may bypass it.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(target.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and must be closed.
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError("cannot open database " + target + ": " + message);
    }
    // Waits up to 5 seconds for a lock held by another connection before a statement fails as
    // busy.
    sqlite3_busy_timeout(db_, 5000);
    Exec("PRAGMA foreign_keys = ON");
    if (!path.empty()) {
        Exec("PRAGMA journal_mode = WAL");
        Exec("PRAGMA synchronous = NORMAL");
    }
}

Database::~Database() {
    // sqlite3_close refuses to close a connection that still has unfinalized statements, so they
    // go first.
    for (auto& [text, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
}

void Database::Fail(const char* what) { throw DatabaseError(std::string(what) + ": " + sqlite3_errmsg(db_)); }

sqlite3_stmt* Database::Statement(Sql sql) {
    auto [it, added] = statements_.try_emplace(sql.text, nullptr);
    if (added) {
        if (sqlite3_prepare_v3(db_, sql.text, -1, SQLITE_PREPARE_PERSISTENT, &it->second, nullptr) != SQLITE_OK) {
            // Without the erase, the next call would find the null entry and use it as a prepared
            // statement.
            statements_.erase(it);
            Fail("prepare");
        }
    }
    return it->second;
}

void Database::Exec(Sql sql) {
    std::lock_guard lock(mutex_);
    if (sqlite3_exec(db_, sql.text, nullptr, nullptr, nullptr) != SQLITE_OK) Fail("exec");
}

std::vector<SqlRow> Database::Query(Sql sql, std::initializer_list<SqlValue> params) {
    std::lock_guard lock(mutex_);
    // Declared after the lock, so it is destroyed first and the reset still happens under the
    // mutex.
    Bound statement(*this, sql, params);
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
                // Floats and blobs arrive here too and are returned as strings. The text is
                // fetched before the byte count, so the count matches the converted form.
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
    Bound statement(*this, sql, params);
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
        // Calls SQLite directly rather than Exec, so a failing rollback cannot replace the
        // exception being passed on.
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

// Text is not parsed: the string "12" gives 0, as NULL does.
std::int64_t Database::Integer(const SqlValue& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) return *i;
    return 0;
}

}  // namespace dev_backend
