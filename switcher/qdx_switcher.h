/* The QDX applet switcher: the interface of the library QDX_UI_3.7.28. */
#ifndef QDX_SWITCHER_H
#define QDX_SWITCHER_H

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Starts the desktop application or the updater for the identifier in the first non-empty
 * "--appLEID=" argument, if the installers' records call for either.
 *
 * Pass the host's own arguments, the vector first. They are only read, and element 0 is skipped as
 * the program's path. Null pointers and arguments of any other form are ignored.
 *
 * After any attempt to start a program, a failed one too, this function DOES NOT RETURN: it ends
 * the calling process with exit(0). In every other case it returns 8. Hosts may rely on both.
 *
 * The desktop application runs as the user at the console, and is not started when nobody is there.
 * The updater runs as the caller, even when that is root.
 *
 * It prints nothing, and a call that returns leaves the host's descriptors, effective user and
 * umask as they were. It may change the last two for the whole process meanwhile, so only one
 * thread may call it at a time. When memory runs out, std::bad_alloc may reach the host; nothing
 * is left open then.
 *
 * It trusts "/Library/Application Support/Orvane" and what lies in it, which must be writable by
 * administrators only. It reads "brel/brel.db" there by plain file access, which drops any POSIX
 * lock that the host holds on that file. The cached catalogue counts as unreadable above 256 MiB,
 * and for a root host also when it is a symbolic link.
 */
int zpm_switchAppletVersion(char* const argv[], int argc);

#ifdef __cplusplus
}
#endif

#endif
