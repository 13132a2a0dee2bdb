#!/usr/bin/env python3
"""The source rules of the layers, read from the code with its comments and text taken out.

Usage: check_source_layers.py [SOURCE_DIR]   (default: the tree this script is in)

  - Only the layer (platform/ and its windows, dialogs/) touches the host: above it no unit
    calls HostPath, the C file calls (open, remove, unlink, rename, ...), fstat, mkstemp or the
    stream files, includes HostFile.h, writes or removes files through std::filesystem (under
    any alias, or a `using` of it), or writes, removes or locks files through Qt (QFile and QDir
    writes, QSaveFile, QTemporaryFile, QTemporaryDir, QLockFile).
  - Only picture/ includes libjpeg and libexif (bench/ compares against libjpeg on purpose; the
    tests' fixtures write EXIF blocks with libexif).
  - Only delivery/ reaches the network: libcurl, libmicrohttpd, libqrencode, the socket headers
    and every class of QtNetwork.
Each offending line is printed as file:line: text. The tree is read from the files on disk, a
git checkout or not; a folder of the rules that is missing or holds no source fails the check.
"""
import os
import re
import sys

SOURCE_EXTENSIONS = (".cpp", ".h", ".cc", ".cxx", ".hpp", ".hh")
LAYER = ("platform", "dialogs")
ABOVE_LAYER = ("browser", "main", "shared", "settings", "picture", "catalogue", "delivery",
               "install", "uninstall", "tools")
PROGRAMS = LAYER + ABOVE_LAYER
# The catalogue maintainer tool works on the maintainer's host files by their host names,
# through the layer's own host-file unit.
HOST_FILE_USERS = ("tools/catalogue/",)

HOST_CALLS = re.compile(
    r"\bHostPath\s*\(|\bfstat\s*\(|\bmko?stemps?\s*\(|std::[io]?fstream\b|\bfopen\s*\(|"
    # The C file calls, unqualified or from the global or std namespace; a member call
    # (x.remove, p->open) or another class's (QString::remove) is not one.
    r"(?<![\w.>])(?<![\w>]::)(?:std::|::)?"
    r"(?:open|openat|creat|unlink|unlinkat|rename|renameat2?|rmdir|mkdir|mkdirat|truncate|"
    r"link|symlink|chmod|chown)\s*\(|"
    # remove of one argument is the C call; of three it is the algorithm.
    r"(?<![\w.>])(?<![\w>]::)(?:std::|::)?remove\s*\((?:[^(),]|\((?:[^()]|\([^()]*\))*\))*\)")
HOST_INCLUDES = re.compile(r'#\s*include\s*[<"](?:fcntl\.h|sys/stat\.h|fstream|HostFile\.h)[>"]')
FS_WRITES = ("create_directories|create_directory|create_directory_symlink|create_symlink|"
             "create_hard_link|copy|copy_file|copy_symlink|permissions|remove|remove_all|rename|"
             "resize_file|last_write_time")
QT_FILE_CLASSES = re.compile(r"\bQ(?:SaveFile|TemporaryFile|TemporaryDir|LockFile)\b")
QT_FILE_WRITES = ("remove|rename|link|copy|mkdir|mkpath|rmdir|rmpath|removeRecursively|"
                  "moveToTrash|setPermissions|resize")
QT_WRITE_MODES = r"[^;]*?\b(?:WriteOnly|ReadWrite|Append|Truncate|NewOnly)\b"
PICTURE_INCLUDES = re.compile(r'#\s*include\s*[<"](?:jpeglib\.h|jerror\.h|libexif/)')
NETWORK_INCLUDES = re.compile(
    r'#\s*include\s*[<"](?:curl/|microhttpd\.h|qrencode\.h|sys/socket\.h|netinet/|arpa/inet\.h|'
    r'netdb\.h|ifaddrs\.h|QtNetwork\b|Q(?:Tcp|Udp|Sctp)\w*|QSsl\w*|QLocal(?:Server|Socket)\b|'
    r'QAbstract(?:Socket|NetworkCache)\b|QNetwork\w*|QHttp\w*|QHost(?:Address|Info)\b|'
    r'QDnsLookup\b|QDtls\w*|QRestAccessManager\b|QAuthenticator\b)')
NETWORK_CLASSES = re.compile(
    r"\bQ(?:TcpServer|TcpSocket|UdpSocket|SslSocket|SslServer|LocalServer|LocalSocket|"
    r"AbstractSocket|NetworkAccessManager|NetworkRequest|NetworkReply|NetworkInterface|"
    r"NetworkDatagram|HostAddress|HostInfo|DnsLookup|HttpServer|HttpMultiPart|DtlsClient|Dtls|"
    r"SctpServer|SctpSocket)\b")


def code_only(text):
    """The text with comments and string and character literals blanked, lines kept, and each
    #include line whole (its name is what the rules read)."""
    out, i, n = [], 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if c == "#" and line_start:
            end = text.find("\n", i)
            end = n if end < 0 else end
            directive = text[i:end]
            if re.match(r"#\s*include\b", directive):
                out.append(re.sub(r"//.*|/\*.*?\*/", "", directive))
                i = end
                continue
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            out.append(" " * (end - i))
            i = end
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
            continue
        raw = re.match(r'R"([^(\s]*)\(', text[i:i + 20])
        if raw and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            close = ")" + raw.group(1) + '"'
            end = text.find(close, i + raw.end())
            end = n if end < 0 else end + len(close)
            out.append('""' + re.sub(r"[^\n]", " ", text[i + 2:end]))
            i = end
            continue
        if c in "\"'" and not (c == "'" and i > 0 and text[i - 1].isalnum()):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * (min(j, n) - i - 1) + (c if j < n else ""))
            i = j + 1
            continue
        out.append(c)
        if c == "\n":
            line_start = True
        elif not c.isspace():
            line_start = False
        i += 1
    return "".join(out)


def fs_writes(code):
    """std::filesystem's writes, through the namespace, an alias of it, or a using of it."""
    names = [r"std\s*::\s*filesystem", r"\bfs"]
    names += [re.escape(a) for a in re.findall(
        r"\bnamespace\s+(\w+)\s*=\s*(?:::)?std\s*::\s*filesystem\s*;", code)]
    qualified = r"(?:" + "|".join(names) + r")\s*::\s*(?:" + FS_WRITES + r")\s*\("
    patterns = [qualified]
    if re.search(r"\busing\s+namespace\s+(?:::)?std\s*::\s*filesystem\s*;", code):
        patterns.append(r"(?<![\w.>:])(?:" + FS_WRITES + r")\s*\(")
    used = re.findall(r"\busing\s+(?:::)?std\s*::\s*filesystem\s*::\s*(\w+)\s*;", code)
    used = [u for u in used if re.fullmatch(FS_WRITES, u)]
    if used:
        patterns.append(r"(?<![\w.>:])(?:" + "|".join(used) + r")\s*\(")
    return re.compile("|".join(patterns))


def qt_file_writes(code):
    """QFile and QDir used to write or remove: their static calls, the calls on the objects this
    file declares of those classes, and a file opened to be written."""
    patterns = [QT_FILE_CLASSES.pattern,
                r"\bQFile\s*\([^;]*\)\s*\.\s*open\s*\(" + QT_WRITE_MODES,
                r"\bQ(?:File|Dir|FileDevice)\s*::\s*(?:" + QT_FILE_WRITES + r")\s*\(",
                r"\bQ(?:File|Dir)\s*\([^;]*\)\s*\.\s*(?:" + QT_FILE_WRITES + r")\s*\(",
                r"\.\s*(?:removeRecursively|mkpath|rmpath|moveToTrash)\s*\("]
    objects = re.findall(r"\bQ(?:File|Dir)\s*[&*]?\s*(\w+)\s*[({;=,)]", code)
    objects = sorted({o for o in objects if o not in ("const",)})
    if objects:
        patterns.append(r"\b(?:" + "|".join(map(re.escape, objects)) + r")\s*(?:\.|->)\s*(?:(?:"
                        + QT_FILE_WRITES + r")\s*\(|open\s*\(" + QT_WRITE_MODES + ")")
    return re.compile("|".join(patterns))


def source_files(root, folder):
    top = os.path.join(root, folder)
    found = []
    for here, subfolders, files in os.walk(top, onerror=lambda e: unreadable(str(e))):
        subfolders.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_EXTENSIONS):
                found.append(os.path.relpath(os.path.join(here, name), root))
    return found


def unreadable(why):
    print(f"check-source-layers: cannot read the tree: {why}", file=sys.stderr)
    sys.exit(2)


def main():
    if len(sys.argv) > 2:
        unreadable("usage: check_source_layers.py [SOURCE_DIR]")
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    root = os.path.realpath(sys.argv[1] if len(sys.argv) == 2 else here)
    files = {}
    for folder in PROGRAMS + ("tests", "bench"):
        if not os.path.isdir(os.path.join(root, folder)):
            unreadable(f"{root}/{folder} is missing")
        found = source_files(root, folder)
        if not found:
            unreadable(f"{root}/{folder} holds no C++ source")
        files[folder] = found

    problems = {}

    def report(rule, path, code, text, pattern):
        lines = text.split("\n")
        for match in pattern.finditer(code):
            line = code.count("\n", 0, match.start()) + 1
            problems.setdefault(rule, []).append(f"{path}:{line}: {lines[line - 1].strip()}")

    for folder, paths in files.items():
        for path in paths:
            try:
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                    text = f.read()
            except OSError as e:
                unreadable(str(e))
            code = code_only(text)
            if folder in ABOVE_LAYER:
                report("Host file calls above the layer (use the layer's PlainFile, "
                       "OwnerOnlyFile, QtFileName)", path, code, text, HOST_CALLS)
                if not path.startswith(HOST_FILE_USERS):
                    report("Host file calls above the layer (use the layer's PlainFile, "
                           "OwnerOnlyFile, QtFileName)", path, code, text, HOST_INCLUDES)
                report("Host files written or removed through std::filesystem above the layer "
                       "(use the layer's units)", path, code, text, fs_writes(code))
                report("Host files written, removed or locked through Qt above the layer (use "
                       "the layer's units)", path, code, text, qt_file_writes(code))
            if folder not in ("picture", "bench"):
                pattern = PICTURE_INCLUDES
                if folder == "tests":  # the fixtures' EXIF blocks
                    pattern = re.compile(r'#\s*include\s*[<"](?:jpeglib\.h|jerror\.h)')
                report("libjpeg or libexif included outside picture/", path, code, text, pattern)
            if folder in PROGRAMS and folder != "delivery":
                report("The network reached outside delivery/", path, code, text,
                       NETWORK_INCLUDES)
                report("The network reached outside delivery/", path, code, text,
                       NETWORK_CLASSES)

    for rule, lines in problems.items():
        print(f"{rule}:", file=sys.stderr)
        for line in sorted(set(lines), key=lines.index):
            print(line, file=sys.stderr)
    if problems:
        return 1
    print(f"check-source-layers: {sum(map(len, files.values()))} files follow the layers' rules")
    return 0


if __name__ == "__main__":
    sys.exit(main())
