// Found before the real header by every target above storage: only storage
// speaks to the database, so the rules stay the same on SQLite and PostgreSQL.
#error "libpq-fe.h: only storage/ may speak to the database; use a repository"
