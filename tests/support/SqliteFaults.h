#pragma once
// SQLite's own way to make a disk misbehave for a test: a VFS shim, installed as the default, that passes
// every call to the real one and, while asked to, answers reads of database and WAL files with an I/O
// error, or writes with "disk full". Installing it changes nothing until a fault is asked for; the faults
// end when the object goes. Install before the store opens (a connection keeps the VFS it opened with).
class SqliteFaults {
public:
    SqliteFaults();    // installs the shim once per process
    ~SqliteFaults();   // clears the faults
    SqliteFaults(const SqliteFaults&) = delete;
    SqliteFaults& operator=(const SqliteFaults&) = delete;

    void FailReads(bool on);    // SQLITE_IOERR_READ
    void FailWrites(bool on);   // SQLITE_FULL
    // Reads and writes refused since the shim was installed.
    static int FailedCalls();
};
