// SQLite's own writes made as every other write of the program is: a sync of a record's
// file that the system interrupted (EINTR, which a signal can cause on some file
// systems) is made again instead of failing the commit. SQLite retries its reads and
// writes itself, but not its syncs. Installed once, before the first connection, as
// SQLite's default file layer: the system's own ("unix") with each file's sync wrapped.
#pragma once

void InstalaReintentosSqlite();
