#include "backend/login/player_session.h"

#include "data/local/data_cache_local.h"

namespace Quorim {

using DataCacheLocalNS::DataCacheLocal;

std::string PlayerSession::GetToken() { return DataCacheLocal::GetStringStatic(PLAYER_TOKEN); }
void PlayerSession::SetToken(const std::string& token) { DataCacheLocal::SetStringStatic(PLAYER_TOKEN, token); }
void PlayerSession::LogOut() { DataCacheLocal::DeleteKeyStatic(PLAYER_TOKEN); }

std::string QuorimAdminSession::GetToken() { return DataCacheLocal::GetStringFromFileStatic(MEMBER_TOKEN); }
void QuorimAdminSession::SetToken(const std::string& token) { DataCacheLocal::SetStringInFileStatic(MEMBER_TOKEN, token); }
void QuorimAdminSession::LogOut() { DataCacheLocal::DeleteKeyStatic(MEMBER_TOKEN); }

}  // namespace Quorim
