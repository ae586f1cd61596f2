#pragma once
// The development backend's SQLite store: one connection, every statement prepared once (on its
// first use) and kept, with its values bound as parameters. SQL text is accepted only as a
// compile-time constant (`Sql`), so no statement is ever built from a request's input. A file
// database runs in WAL mode with synchronous=NORMAL: a committed transaction survives a crash of
// the process, not necessarily one of the machine.
//
// Threading: any thread; one mutex serialises the connection, held only while SQL runs (callers
// parse and write their JSON outside it). Transaction() holds it for a whole unit of work.
#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace dev_backend {

// SQL text fixed at compile time.
struct Sql {
    consteval Sql(const char* text) : text(text) {}  // NOLINT: implicit from literals only
    const char* text;
};

using SqlValue = std::variant<std::nullptr_t, std::int64_t, std::string>;
using SqlRow = std::vector<SqlValue>;

class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Database {
public:
    // A file path, or "" for a database in memory that ends with this object. Throws DatabaseError.
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Statements without parameters or results (schema).
    void Exec(Sql sql);
    // Every row of a query.
    std::vector<SqlRow> Query(Sql sql, std::initializer_list<SqlValue> params = {});
    // The first column of the first row, as text; nullopt when there is no row or it is NULL.
    std::optional<std::string> QueryText(Sql sql, std::initializer_list<SqlValue> params = {});
    // Runs a statement; the number of rows it changed.
    int Run(Sql sql, std::initializer_list<SqlValue> params = {});
    // Runs `work` inside one transaction (rolled back when it throws).
    void Transaction(const std::function<void()>& work);

    static std::string Text(const SqlValue& value);
    static std::int64_t Integer(const SqlValue& value);

private:
    class Bound;
    // The kept statement of `sql`, prepared on first use.
    sqlite3_stmt* Statement(Sql sql);
    [[noreturn]] void Fail(const char* what);

    std::recursive_mutex mutex_;
    sqlite3* db_ = nullptr;
    // By the address of the constant text: one entry per literal.
    std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

}  // namespace dev_backend
