/* Stands in for the desktop application and the updater, and tells how it was started. */
#include <libgen.h>
#include <pwd.h>
#include <stdio.h>
#include <unistd.h>

int main(int argc, char* argv[]) {
    printf("started: %s\n", basename(argv[0]));
    for (int index = 1; index < argc; ++index) {
        printf("argument: %s\n", argv[index]);
    }

    /* The real user, because a program whose real user is root can always become root again. */
    const struct passwd* account = getpwuid(getuid());
    printf("user: %s\n", account != NULL ? account->pw_name : "(no account)");
    return 0;
}
