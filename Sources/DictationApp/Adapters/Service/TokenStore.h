#pragma once

#include <QString>
#include <string>

namespace zorvi::app {

// The secret shared with the built-in server: kept in "server-token" in the
// application-support folder, readable by the user alone.
namespace TokenStore {

// The stored token when it is 64 hexadecimal digits, else a fresh one from
// the secure random generator, written with mode 0600. Only a regular file is
// read, without blocking and up to a small bound; a "server-token" that is a
// symbolic link is neither read nor replaced. Temporaries that interrupted
// writes left are removed first. A failure to write is ignored: the fresh
// token serves this run all the same.
std::string loadOrCreate();
std::string loadOrCreate(const QString& supportDir);

} // namespace TokenStore

} // namespace zorvi::app
