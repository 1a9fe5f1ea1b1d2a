// The system calls behind saving any file and opening a study, one entry per step, so
// that a test can make any one step fail as the disk would. Every entry behaves as the call
// it names: a negative result with errno set on failure. Outside tests the table
// holds the plain calls and nobody changes it.
#pragma once

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

struct LlamadasArchivo {
    int (*estado)(const char *ruta, struct stat *info);       // stat: the target, its folder
    int (*estadoEnlace)(const char *ruta, struct stat *info); // lstat: is the target a link
    int (*accede)(const char *ruta, int modo);                // access: may we write there
    int (*abre)(const char *ruta, int opciones);              // open: the folder, the study to read
    int (*creaEn)(int carpeta, const char *nombre, int opciones, mode_t modo); // openat: the temporary file, and again for its lock
    int (*bloquea)(int fd, int operacion);                    // flock: a live save's hold on its temporary file
    ssize_t (*escribe)(int fd, const void *datos, size_t cuantos); // the new file, and standard output
    int (*cambiaDueno)(int fd, uid_t dueno, gid_t grupo);     // fchown: the old file's owner and group
    int (*cambiaModo)(int fd, mode_t modo);                   // fchmod: the old file's permissions
    int (*sincroniza)(int fd);                                // fsync of the new file
    int (*cierra)(int fd);                                    // close of the new file
    int (*renombra)(int carpeta, const char *de, int carpetaA, const char *a); // renameat
    int (*sincronizaCarpeta)(int carpeta);                    // fsync of the folder after renaming
    int (*estadoDescriptor)(int fd, struct stat *info);       // fstat: the study to read, the temporary file locked
    ssize_t (*lee)(int fd, void *datos, size_t cuantos);
};

inline LlamadasArchivo llamadasArchivo{
    [](const char *r, struct stat *i) { return ::stat(r, i); },
    [](const char *r, struct stat *i) { return ::lstat(r, i); },
    [](const char *r, int m) { return ::access(r, m); },
    [](const char *r, int o) { return ::open(r, o); },
    [](int c, const char *n, int o, mode_t m) { return ::openat(c, n, o, m); },
    [](int fd, int o) { return ::flock(fd, o); },
    [](int fd, const void *d, size_t n) { return ::write(fd, d, n); },
    [](int fd, uid_t u, gid_t g) { return ::fchown(fd, u, g); },
    [](int fd, mode_t m) { return ::fchmod(fd, m); },
    [](int fd) { return ::fsync(fd); },
    [](int fd) { return ::close(fd); },
    [](int c, const char *de, int ca, const char *a) { return ::renameat(c, de, ca, a); },
    [](int c) { return ::fsync(c); },
    [](int fd, struct stat *i) { return ::fstat(fd, i); },
    [](int fd, void *d, size_t n) { return ::read(fd, d, n); },
};

// While an instance lives, the table is the one given; the old one comes back after.
class SustituyeLlamadas {
public:
    explicit SustituyeLlamadas(const LlamadasArchivo &nuevas) : anteriores_(llamadasArchivo)
    {
        llamadasArchivo = nuevas;
    }
    ~SustituyeLlamadas() { llamadasArchivo = anteriores_; }
    SustituyeLlamadas(const SustituyeLlamadas &) = delete;
    SustituyeLlamadas &operator=(const SustituyeLlamadas &) = delete;

private:
    LlamadasArchivo anteriores_;
};
