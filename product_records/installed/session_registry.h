#pragma once

#include <map>
#include <memory>

#include "product_records/installed/pim_db.h"
#include "product_records/installed/pim_session.h"

namespace qdx {

struct RegisteredSession {
    std::unique_ptr<char[]> handleText;
    std::unique_ptr<PimSession> session;
};

// Keyed by the handle's address; its text is never read. Every session in it is open.
using SessionRegistry = std::map<SessionHandle, RegisteredSession>;

// The process's registry, made on first use and never destroyed. No lock guards it.
SessionRegistry& sessionRegistry();

// Null for a handle that is not registered. getSession looks in the process's registry.
PimSession* findSession(const SessionRegistry& registry, SessionHandle handle);
PimSession* getSession(SessionHandle handle);
bool hasSession(const SessionRegistry& registry, SessionHandle handle);

// Opens a session and registers it under a new handle. On failure `handle` is unchanged.
PimStatus createSession(SessionRegistry& registry, int writable, SessionHandle* handle);

// Closes the session and releases its handle. Does nothing for a handle that is not registered.
void removeSession(SessionRegistry& registry, SessionHandle handle);

}  // namespace qdx
