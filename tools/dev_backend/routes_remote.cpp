// Remote files (the remote settings' segmentation files and configuration documents), served from
// the folder `remoteFilesDir`:
//   GET /remote/<path>   the file's text, "ETag" = a quoted SHA-256 of it; 304 when "If-None-Match"
//                        names that tag; 404 for a missing file or a path with an unsafe part.
// "${BACKEND_URL}" in a file becomes this server's own address, so the files can name each other
// whatever port it listens on. `remoteRefuseProdSegmentation` answers 403 for every
// "segmentation-prod.json" (the client then falls back on "segmentation.json");
// `remoteDelaySeconds` holds every answer back that long.
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/runtime/crypto.h"
#include "tools/dev_backend/route_groups.h"

namespace dev_backend {
namespace {

constexpr const char* kBackendUrlMark = "${BACKEND_URL}";

// The file under the folder; none for an unsafe or missing path.
std::optional<std::string> ReadRemoteFile(const std::string& folder, const std::string& path) {
    if (folder.empty() || path.empty()) return std::nullopt;
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/'))
        if (!IsSafeId(part)) return std::nullopt;
    if (path.back() == '/') return std::nullopt;
    std::ifstream in(folder + "/" + path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string OwnAddress(const httplib::Request& req) {
    return "http://" + req.local_addr + ":" + std::to_string(req.local_port);
}

void ReplaceAll(std::string& text, const std::string& mark, const std::string& value) {
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
}

std::string RemoteFileEtag(const std::string& text) {
    const auto digest = rt::Sha256(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    return "\"" + rt::HexLower(digest) + "\"";
}

}  // namespace

void RegisterRemoteRoutes(BackendContext& context) {
    context.server.Get(R"(/remote/(.+))", [&context](const httplib::Request& req, httplib::Response& res) {
        const BackendOptions& options = context.options;
        if (options.remoteDelaySeconds > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(options.remoteDelaySeconds));
        const std::string path = req.matches[1];
        const bool prodSegmentation =
            path.size() >= 22 && path.compare(path.size() - 22, 22, "segmentation-prod.json") == 0;
        if (options.remoteRefuseProdSegmentation && prodSegmentation)
            return SendError(res, 403, "the production segmentation file is refused");
        std::optional<std::string> text = ReadRemoteFile(options.remoteFilesDir, path);
        if (!text) return SendError(res, 404, "no such remote file");
        ReplaceAll(*text, kBackendUrlMark, OwnAddress(req));
        const std::string etag = RemoteFileEtag(*text);
        res.set_header("ETag", etag);
        if (req.get_header_value("If-None-Match") == etag) {
            res.status = 304;
            return;
        }
        res.status = 200;
        res.set_content(*text, "application/json");
    });
}

}  // namespace dev_backend
