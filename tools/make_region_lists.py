#!/usr/bin/python3
"""Writes the region lists of cadastral territories shipped in data/.

For each of the 14 regions five parallel files are written, one territory per
line: data/cisla/<region>.txt (six-digit territory code), data/ku/<region>.txt
(territory name), data/obce/<region>.txt (municipality name),
data/pracoviste/<region>.txt (cadastral workplace) and data/mapy/<region>.txt
(kind of map: D digital, K digitised, others as ČÚZK codes them). They are
windows-1250 text with CR LF after every line, territories in the Czech
standard order as ICU's Czech collation gives it.

The input is either the project's copy tools/source/katastralni_uzemi.csv
(UTF-8, ';', header kraj;ku_kod;ku_nazev;obec_nazev;...) or ČÚZK's code list
SC_SEZNAMKUKRA_DOTAZ as downloaded (windows-1250, ';', header KRAJ_KOD;
KRAJ_NAZEV;...). With --write-source the rows read are also written back in
the project's format, so that tools/source can be refreshed from a new code
list in the same run.

Besides the Python standard library it needs PyICU (Debian: python3-icu, run
with /usr/bin/python3); the sort order does not depend on the locales
installed on the machine.
"""

import argparse
import csv
import datetime
import io
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
DEFAULT_SOURCE = ROOT / "tools" / "source" / "katastralni_uzemi.csv"
DEFAULT_DATA = ROOT / "data"

# Official region name (as ČÚZK spells it) -> list file name used by the program.
REGION_FILES = {
    "Hlavní město Praha": "praha.txt",
    "Jihočeský kraj": "jihocesky.txt",
    "Jihomoravský kraj": "jihomoravsky.txt",
    "Karlovarský kraj": "karlovarsky.txt",
    "Královéhradecký kraj": "kralovehradecky.txt",
    "Liberecký kraj": "liberecky.txt",
    "Moravskoslezský kraj": "moravskoslezky.txt",
    "Olomoucký kraj": "olomoucky.txt",
    "Pardubický kraj": "pardubicky.txt",
    "Plzeňský kraj": "plzensky.txt",
    "Středočeský kraj": "stredocesky.txt",
    "Ústecký kraj": "ustecky.txt",
    "Kraj Vysočina": "vysocina.txt",
    "Zlínský kraj": "zlinsky.txt",
}

PROJECT_COLUMNS = [
    "kraj",
    "ku_kod",
    "ku_nazev",
    "obec_nazev",
    "okres_nazev",
    "katastralni_pracoviste",
    "mapa",
]

WORKPLACE_PREFIX = "Katastrální pracoviště "

# Folder of the parallel list files -> column written into them, one line per
# territory. The first three are the lists of the earlier program; the last two
# give the cadastral workplace and the kind of map (D digital, K digitised, ...)
# of each territory.
LIST_COLUMNS = (
    ("cisla", "ku_kod"),
    ("ku", "ku_nazev"),
    ("obce", "obec_nazev"),
    ("pracoviste", "katastralni_pracoviste"),
    ("mapy", "mapa"),
)

# --- Czech collation -------------------------------------------------------
#
# The lists follow the Czech standard order (ČSN 97 6030) as ICU's Czech
# collation gives it: CH is a letter of its own after H, Č, Ř, Š, Ž follow
# their base letters, the other accents only break ties, and a space sorts
# before every letter, so "Bor u Březnice" comes before "Borovsko".

try:
    import icu
except ImportError:  # pragma: no cover - reported to the user in main()
    icu = None


def czech_collator():
    if icu is None:
        raise SourceError(
            "PyICU is missing: install the Debian package python3-icu and run this tool "
            "with /usr/bin/python3"
        )
    return icu.Collator.createInstance(icu.Locale("cs_CZ"))


# --- Reading ---------------------------------------------------------------


class SourceError(Exception):
    pass


def decode(raw):
    if raw.startswith(b"\xef\xbb\xbf"):
        return raw[3:].decode("utf-8")
    try:
        return raw.decode("utf-8")
    except UnicodeDecodeError:
        return raw.decode("cp1250")


def parse_date(text):
    return datetime.datetime.strptime(text.strip(), "%d.%m.%Y").date()


def read_rows(path, today):
    """Returns the valid territories as dicts with the PROJECT_COLUMNS keys."""
    text = decode(Path(path).read_bytes())
    reader = csv.DictReader(io.StringIO(text, newline=""), delimiter=";")
    header = reader.fieldnames or []
    rows = []
    if "kraj" in header:
        for row in reader:
            rows.append({column: (row.get(column) or "").strip() for column in PROJECT_COLUMNS})
    elif "KRAJ_NAZEV" in header:
        for row in reader:
            valid_to = (row.get("PLATNOST_DO") or "").strip()
            if valid_to and parse_date(valid_to) <= today:
                continue  # retired territory
            workplace = (row.get("PRARES_NAZEV") or "").strip()
            if workplace.startswith(WORKPLACE_PREFIX):
                workplace = workplace[len(WORKPLACE_PREFIX) :]
            rows.append(
                {
                    "kraj": row["KRAJ_NAZEV"].strip(),
                    "ku_kod": row["KU_KOD"].strip(),
                    "ku_nazev": row["KU_NAZEV"].strip(),
                    "obec_nazev": row["OBEC_NAZEV"].strip(),
                    "okres_nazev": (row.get("OKRES_NAZEV") or "").strip(),
                    "katastralni_pracoviste": workplace,
                    "mapa": (row.get("MAPA") or "").strip(),
                }
            )
    else:
        raise SourceError(f"{path}: unknown header {header!r}")
    return rows


def check_rows(rows):
    problems = []
    codes = set()
    for number, row in enumerate(rows, start=2):
        code = row["ku_kod"]
        if len(code) != 6 or not code.isdigit():
            problems.append(f"row {number}: code {code!r} is not six digits")
        if code in codes:
            problems.append(f"row {number}: code {code} occurs twice")
        codes.add(code)
        if row["kraj"] not in REGION_FILES:
            problems.append(f"row {number}: unknown region {row['kraj']!r}")
        for column in ("ku_nazev", "obec_nazev", "katastralni_pracoviste", "mapa"):
            value = row[column]
            if not value and column in ("ku_nazev", "obec_nazev"):
                problems.append(f"row {number}: empty {column}")
            if any(c in value for c in "\r\n\0"):
                problems.append(f"row {number}: line break in {column}")
            try:
                value.encode("cp1250")
            except UnicodeEncodeError:
                problems.append(f"row {number}: {column} {value!r} has no windows-1250 form")
    missing = set(REGION_FILES) - {row["kraj"] for row in rows}
    for region in sorted(missing):
        problems.append(f"region {region!r} has no territory")
    if problems:
        raise SourceError("\n".join(problems))


# --- Writing ---------------------------------------------------------------


def sort_rows(rows, collator):
    return sorted(
        rows,
        key=lambda row: (
            collator.getSortKey(row["kraj"]),
            collator.getSortKey(row["ku_nazev"]),
            row["ku_kod"],
        ),
    )


def list_bytes(values):
    return "".join(value + "\r\n" for value in values).encode("cp1250")


def write_lists(rows, data):
    counts = {}
    for region, file_name in REGION_FILES.items():
        territories = [row for row in rows if row["kraj"] == region]
        counts[region] = len(territories)
        for folder, column in LIST_COLUMNS:
            target = Path(data) / folder / file_name
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_bytes(list_bytes(row[column] for row in territories))
    return counts


def write_source(rows, path):
    out = io.StringIO(newline="")
    writer = csv.DictWriter(out, fieldnames=PROJECT_COLUMNS, delimiter=";", lineterminator="\n")
    writer.writeheader()
    writer.writerows(rows)
    Path(path).write_bytes(out.getvalue().encode("utf-8"))


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument(
        "source",
        nargs="?",
        default=str(DEFAULT_SOURCE),
        help="territory code list (project CSV or ČÚZK SC_SEZNAMKUKRA_DOTAZ CSV)",
    )
    parser.add_argument("--data", default=str(DEFAULT_DATA), help="data folder to write into")
    parser.add_argument(
        "--write-source",
        metavar="CSV",
        help="also write the rows read, sorted, in the project's CSV format",
    )
    parser.add_argument(
        "--today",
        type=parse_date,
        default=datetime.date.today(),
        help="date (DD.MM.YYYY) against which PLATNOST_DO is checked",
    )
    args = parser.parse_args(argv)

    try:
        collator = czech_collator()
        rows = read_rows(args.source, args.today)
        check_rows(rows)
    except (OSError, SourceError, KeyError, ValueError) as error:
        print(f"make_region_lists: {error}", file=sys.stderr)
        return 1

    rows = sort_rows(rows, collator)
    counts = write_lists(rows, args.data)
    if args.write_source:
        write_source(rows, args.write_source)

    for region, count in sorted(counts.items(), key=lambda item: REGION_FILES[item[0]]):
        print(f"{REGION_FILES[region]:<22} {count:>5}  {region}")
    print(f"{'all':<22} {sum(counts.values()):>5}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
