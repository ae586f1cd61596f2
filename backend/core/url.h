#pragma once
// URL pieces shared by the backend clients.
namespace Quorim {

struct Url {
    static constexpr char PathSeparator = '/';
};

}  // namespace Quorim
