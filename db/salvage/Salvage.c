/*
** quarvel-salvage DAMAGED RECOVERED
**
** Reads with SQLite's recover extension every row it can find in the
** database file DAMAGED (a private copy: a hot journal beside it is played
** back first) and writes them, with their row numbers, into the new file
** RECOVERED: each table under its own name, and the rows found on pages
** that belong to no table it could still tell in the table lost_and_found
** (rootpgno, pgno, nfield, id, c0, c1, ...). RECOVERED gets the tables
** only, no index: the caller decides what a unique key refuses.
**
** Exit status 0 when the recovery ran to its end; otherwise 1, with
** SQLite's message on standard error.
*/
#include <stdio.h>
#include <string.h>
#include <strings.h>

#include "sqlite3.h"

typedef struct sqlite3_recover sqlite3_recover;
sqlite3_recover *sqlite3_recover_init_sql(sqlite3 *, const char *, int (*)(void *, const char *), void *);
int sqlite3_recover_config(sqlite3_recover *, int, void *);
int sqlite3_recover_run(sqlite3_recover *);
int sqlite3_recover_errcode(sqlite3_recover *);
const char *sqlite3_recover_errmsg(sqlite3_recover *);
int sqlite3_recover_finish(sqlite3_recover *);
#define SQLITE_RECOVER_LOST_AND_FOUND 1
#define SQLITE_RECOVER_ROWIDS 3

typedef struct {
    sqlite3 *out;
    char *error;
} Output;

/* A statement of the recovery that makes no table: an index, a view, a
** trigger. */
static int MakesNoTable(const char *sql)
{
    static const char *const skipped[] = {"CREATE INDEX", "CREATE UNIQUE INDEX", "CREATE VIEW", "CREATE TRIGGER"};
    for (size_t i = 0; i < sizeof skipped / sizeof *skipped; ++i)
        if (strncasecmp(sql, skipped[i], strlen(skipped[i])) == 0)
            return 1;
    return 0;
}

static int Run(void *context, const char *sql)
{
    Output *output = context;
    if (MakesNoTable(sql))
        return SQLITE_OK;
    char *error = NULL;
    const int rc = sqlite3_exec(output->out, sql, NULL, NULL, &error);
    if (rc != SQLITE_OK) {
        sqlite3_free(output->error);
        output->error = error;
    }
    return rc;
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: %s DAMAGED RECOVERED\n", argv[0]);
        return 2;
    }
    sqlite3 *in = NULL;
    Output output = {NULL, NULL};
    int rc = sqlite3_open_v2(argv[1], &in, SQLITE_OPEN_READWRITE, NULL);
    if (rc != SQLITE_OK) {
        fprintf(stderr, "%s: %s\n", argv[1], in ? sqlite3_errmsg(in) : sqlite3_errstr(rc));
        sqlite3_close(in);
        return 1;
    }
    rc = sqlite3_open_v2(argv[2], &output.out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE, NULL);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(output.out, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", NULL, NULL, NULL);
    if (rc != SQLITE_OK) {
        fprintf(stderr, "%s: %s\n", argv[2], output.out ? sqlite3_errmsg(output.out) : sqlite3_errstr(rc));
        sqlite3_close(output.out);
        sqlite3_close(in);
        return 1;
    }
    sqlite3_recover *recover = sqlite3_recover_init_sql(in, "main", Run, &output);
    sqlite3_recover_config(recover, SQLITE_RECOVER_LOST_AND_FOUND, (void *)"lost_and_found");
    int rowids = 1;
    sqlite3_recover_config(recover, SQLITE_RECOVER_ROWIDS, &rowids);
    sqlite3_recover_run(recover);
    rc = sqlite3_recover_errcode(recover);
    if (rc != SQLITE_OK)
        fprintf(stderr, "%s\n", output.error ? output.error : sqlite3_recover_errmsg(recover));
    sqlite3_recover_finish(recover);
    sqlite3_free(output.error);
    if (sqlite3_close(output.out) != SQLITE_OK && rc == SQLITE_OK) {
        fprintf(stderr, "%s: cannot be closed\n", argv[2]);
        rc = SQLITE_ERROR;
    }
    sqlite3_close(in);
    return rc == SQLITE_OK ? 0 : 1;
}
