#pragma once
// Whether this workstation holds a database write transaction open, and with it the database's
// write lock that every other workstation's save waits for. The database layer answers; the
// screens' drivers ask before a dialog opens, as nothing that waits for a person may hold it.
namespace platform::sys {

using WriteTransactionProbe = bool (*)();

// Set by the database layer when it opens its first session.
void setWriteTransactionProbe(WriteTransactionProbe probe);

// False while no database layer answers.
bool writeTransactionOpen();

} // namespace platform::sys
