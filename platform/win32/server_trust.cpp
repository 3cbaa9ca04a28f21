/*
 * Decides whether a pipe's server may be written to by looking at the user behind its process. The
 * pipe gives a process id, the process its token, and the token a user SID, which is compared with
 * our own user and with SYSTEM before the Administrators group is tried. A step that fails along
 * the way gives false, so a process that cannot be inspected is refused.
 */
#include "platform/win32/server_trust.h"

#include <vector>

namespace platform {
namespace {

// Closes a handle on every way out.
class OwnedHandle {
 public:
  OwnedHandle() = default;
  ~OwnedHandle() {
    if (handle_ != nullptr) CloseHandle(handle_);
  }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  HANDLE* out() { return &handle_; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_ = nullptr;
};

// On success `*sid` points into `buffer`, so the buffer must outlive it and must not be resized
// while the SID is in use.
bool TokenUserSid(HANDLE token, std::vector<BYTE>& buffer, PSID* sid) {
  DWORD size = 0;
  // This call is expected to fail: it only reports the size needed, which varies with the length
  // of the SID.
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  if (size == 0) return false;
  buffer.resize(size);
  if (!GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) return false;
  *sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
  return true;
}

bool IsAdministrator(HANDLE token) {
  BYTE sid[SECURITY_MAX_SID_SIZE];
  DWORD size = sizeof sid;
  if (!CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, sid, &size)) return false;
  // Membership is asked of an impersonation token; an administrator's filtered token has the
  // group only for denying and does not count.
  OwnedHandle identification;
  if (!DuplicateToken(token, SecurityIdentification, identification.out())) return false;
  BOOL member = FALSE;
  return CheckTokenMembership(identification.get(), sid, &member) && member;
}

}  // namespace

bool ProcessTrusted(DWORD processId) {
  OwnedHandle process;
  *process.out() = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
  if (process.get() == nullptr) return false;
  OwnedHandle peerToken;
  OwnedHandle ownToken;
  // Only the peer's token needs TOKEN_DUPLICATE, because IsAdministrator duplicates it.
  if (!OpenProcessToken(process.get(), TOKEN_QUERY | TOKEN_DUPLICATE, peerToken.out()) ||
      !OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, ownToken.out())) {
    return false;
  }
  std::vector<BYTE> peerBuffer;
  std::vector<BYTE> ownBuffer;
  PSID peer = nullptr;
  PSID own = nullptr;
  if (!TokenUserSid(peerToken.get(), peerBuffer, &peer) ||
      !TokenUserSid(ownToken.get(), ownBuffer, &own)) {
    return false;
  }
  return EqualSid(peer, own) || IsWellKnownSid(peer, WinLocalSystemSid) ||
         IsAdministrator(peerToken.get());
}

bool PipeServerTrusted(HANDLE pipe) {
  ULONG serverId = 0;
  return GetNamedPipeServerProcessId(pipe, &serverId) && ProcessTrusted(serverId);
}

}  // namespace platform
