// The chat service's Web API as log sharing calls it: multipart form POSTs to "/api/<method>",
// each with the bot token in its "token" field (checked against --chat-token; a wrong or missing
// one answers {"ok":false,"error":"invalid_auth"}). Answers are {"ok":true,...} or
// {"ok":false,"error":"<code>"} with status 200, as the service answers.
//   conversations.list  the channels (id, name); users.list  the members (id, name)
//   conversations.join  "channel" = a channel id: the bot becomes a member
//   chat.postMessage    "channel" (a "#name", a channel id or a user id), "text", optional
//                       "thread_ts": stores the message, answers its "ts" ("channel_not_found")
//   files.upload        "channels" (a channel or user id), "content", "filename", "title",
//                       "thread_ts": stores the file ("not_in_channel" unless the bot is a member)
//   GET dev.received    {"messages":[...],"files":[...]} in arrival order
// Seeded with the channels "share-logs" (the bot a member) and "general" (not a member), and the
// users "alice" and "bob".
#include "tools/dev_backend/route_groups.h"

namespace dev_backend {
namespace {

std::string FormField(const httplib::Request& req, const char* name) {
    if (req.has_file(name)) return req.get_file_value(name).content;
    return Field(req, name);
}

void Answer(httplib::Response& res, nlohmann::json body) { SendJson(res, 200, body); }
void Refuse(httplib::Response& res, const std::string& error) { SendJson(res, 200, {{"ok", false}, {"error", error}}); }

// The channel id of "#name" or of an id; "" when there is none.
std::string ChannelId(BackendContext& c, const std::string& channel) {
    if (channel.rfind('#', 0) == 0)
        return c.db.QueryText("SELECT id FROM chat_channels WHERE name = ?", {channel.substr(1)}).value_or("");
    return c.db.QueryText("SELECT id FROM chat_channels WHERE id = ?", {channel}).value_or("");
}
bool IsUser(BackendContext& c, const std::string& id) {
    return c.db.QueryText("SELECT id FROM chat_users WHERE id = ?", {id}).has_value();
}

}  // namespace

void RegisterChatRoutes(BackendContext& context) {
    context.db.Exec("CREATE TABLE IF NOT EXISTS chat_channels (id TEXT PRIMARY KEY, name TEXT NOT NULL, bot_member INTEGER NOT NULL)");
    context.db.Exec("CREATE TABLE IF NOT EXISTS chat_users (id TEXT PRIMARY KEY, name TEXT NOT NULL)");
    context.db.Exec(
        "CREATE TABLE IF NOT EXISTS chat_messages (ts TEXT PRIMARY KEY, channel TEXT NOT NULL, thread_ts TEXT NOT NULL, "
        "text TEXT NOT NULL, as_user TEXT NOT NULL)");
    context.db.Exec(
        "CREATE TABLE IF NOT EXISTS chat_files (id INTEGER PRIMARY KEY AUTOINCREMENT, channel TEXT NOT NULL, "
        "thread_ts TEXT NOT NULL, filename TEXT NOT NULL, title TEXT NOT NULL, content TEXT NOT NULL)");
    context.db.Exec("INSERT OR IGNORE INTO chat_channels (id, name, bot_member) VALUES ('C0SHARE', 'share-logs', 1), ('C0GENERAL', 'general', 0)");
    context.db.Exec("INSERT OR IGNORE INTO chat_users (id, name) VALUES ('U0ALICE', 'alice'), ('U0BOB', 'bob')");

    auto handle = [&context](const char* method, auto body) {
        context.server.Post(std::string("/api/") + method, [&context, body](const httplib::Request& req, httplib::Response& res) {
            const std::string& expected = context.options.chatBotToken;
            if (expected.empty() || FormField(req, "token") != expected) return Refuse(res, "invalid_auth");
            body(req, res);
        });
    };

    handle("conversations.list", [&context](const httplib::Request&, httplib::Response& res) {
        nlohmann::json channels = nlohmann::json::array();
        for (const auto& row : context.db.Query("SELECT id, name FROM chat_channels ORDER BY id"))
            channels.push_back({{"id", Database::Text(row[0])}, {"name", Database::Text(row[1])}});
        Answer(res, {{"ok", true}, {"channels", channels}});
    });
    handle("users.list", [&context](const httplib::Request&, httplib::Response& res) {
        nlohmann::json members = nlohmann::json::array();
        for (const auto& row : context.db.Query("SELECT id, name FROM chat_users ORDER BY id"))
            members.push_back({{"id", Database::Text(row[0])}, {"name", Database::Text(row[1])}});
        Answer(res, {{"ok", true}, {"members", members}});
    });
    handle("conversations.join", [&context](const httplib::Request& req, httplib::Response& res) {
        const std::string id = ChannelId(context, FormField(req, "channel"));
        if (id.empty()) return Refuse(res, "channel_not_found");
        context.db.Run("UPDATE chat_channels SET bot_member = 1 WHERE id = ?", {id});
        Answer(res, {{"ok", true}, {"channel", {{"id", id}}}});
    });
    handle("chat.postMessage", [&context](const httplib::Request& req, httplib::Response& res) {
        const std::string channel = FormField(req, "channel");
        std::string id = ChannelId(context, channel);
        if (id.empty() && IsUser(context, channel)) id = channel;
        if (id.empty()) return Refuse(res, "channel_not_found");
        std::string ts;
        context.db.Transaction([&] {
            const auto count = std::stoll(context.db.QueryText("SELECT COUNT(*) FROM chat_messages").value_or("0"));
            ts = std::to_string(1700000000 + count) + ".000100";
            context.db.Run("INSERT INTO chat_messages (ts, channel, thread_ts, text, as_user) VALUES (?, ?, ?, ?, ?)",
                           {ts, id, FormField(req, "thread_ts"), FormField(req, "text"), FormField(req, "as_user")});
        });
        Answer(res, {{"ok", true}, {"channel", id}, {"ts", ts}, {"message", {{"text", FormField(req, "text")}}}});
    });
    handle("files.upload", [&context](const httplib::Request& req, httplib::Response& res) {
        const std::string channel = FormField(req, "channels");
        const bool user = IsUser(context, channel);
        if (!user) {
            const auto member = context.db.QueryText("SELECT bot_member FROM chat_channels WHERE id = ?", {channel});
            if (!member) return Refuse(res, "channel_not_found");
            if (*member != "1") return Refuse(res, "not_in_channel");
        }
        context.db.Run("INSERT INTO chat_files (channel, thread_ts, filename, title, content) VALUES (?, ?, ?, ?, ?)",
                       {channel, FormField(req, "thread_ts"), FormField(req, "filename"), FormField(req, "title"),
                        FormField(req, "content")});
        Answer(res, {{"ok", true}, {"file", {{"name", FormField(req, "filename")}}}});
    });

    context.server.Get("/api/dev.received", [&context](const httplib::Request&, httplib::Response& res) {
        nlohmann::json messages = nlohmann::json::array(), files = nlohmann::json::array();
        for (const auto& row : context.db.Query("SELECT ts, channel, thread_ts, text FROM chat_messages ORDER BY ts"))
            messages.push_back({{"ts", Database::Text(row[0])}, {"channel", Database::Text(row[1])},
                                {"thread_ts", Database::Text(row[2])}, {"text", Database::Text(row[3])}});
        for (const auto& row : context.db.Query("SELECT channel, thread_ts, filename, title, content FROM chat_files ORDER BY id"))
            files.push_back({{"channel", Database::Text(row[0])}, {"thread_ts", Database::Text(row[1])},
                             {"filename", Database::Text(row[2])}, {"title", Database::Text(row[3])},
                             {"content", Database::Text(row[4])}});
        SendJson(res, 200, {{"messages", messages}, {"files", files}});
    });
}

}  // namespace dev_backend
