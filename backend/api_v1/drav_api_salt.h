#pragma once
// The default bcrypt salt setting of signed first-generation calls: version 2a, cost 10. It is the
// default of the login settings ("signatureSalt") and of the development backend (--salt); a
// deployment sets the value its backend verifies with. Never logged.
namespace Quorim {

inline constexpr const char* kDefaultSignatureSalt = "$2a$10$Qu0r1mRacerDevSalt.Kje";

}  // namespace Quorim
