#!/usr/bin/env python3
"""`cdstart brand` and `cdstart sign` on a CD that `cdstart init` made with the builds' release
programs. The branded start.exe is read back by other readers than ours (pefile, wrestool of
icoutils, objcopy for the Linux start's version block); the menus themselves show the new
version (the Linux start under Xvfb, start.exe under Wine as it is and set to Windows XP),
their version label's pixels compared with those of a menu started from a CD of the release
program with the same start.ini, and nothing else of the window changed. A test certificate
made with openssl signs start.exe; osslsigncode accepts it, and a byte changed afterwards makes
`check` report the broken signature. Bad input leaves the CD as it was, byte for byte."""

import hashlib
import json
import os
import shutil
import stat
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WINE_RUN = os.path.join(ROOT, "scripts", "wine-run")
# Debian's interpreter, which has python3-pefile (the tests' own may be another).
DEBIAN_PYTHON = "/usr/bin/python3"
VERSION = "27.1.0.3"
TEXTS = {"--product": "Praxisverwaltung 2027", "--company": "Beispiel Verlag GmbH",
         "--description": "Praxisverwaltung \u2013 Start", "--copyright": "\u00a9 2027 Beispiel Verlag"}
# The version label of the main window: right-aligned at x = 577, y = 406, 12 pixels high; the
# rectangle holds the longest version text at 100 %. Its text is dark grey (Wine's 3-D shadow
# is (105, 105, 105)) on white; the picture around it is light.
INK = 500
LABEL = (440, 402, 142, 18)
MAIN_W, MAIN_H = 584, 422

PEFILE_READ = r"""
import hashlib, json, sys, pefile
pe = pefile.PE(sys.argv[1])
fixed = pe.VS_FIXEDFILEINFO[0]
strings = {}
for info in pe.FileInfo[0]:
    if info.Key == b"StringFileInfo":
        for table in info.StringTable:
            strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
icons = {}
for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
    if kind.id == 14:
        group = kind.directory.entries[0].directory.entries[0].data.struct
        raw = pe.get_data(group.OffsetToData, group.Size)
        icons["group"] = [int.from_bytes(raw[6 + 14 * i + 12:6 + 14 * i + 14], "little")
                          for i in range(int.from_bytes(raw[4:6], "little"))]
print(json.dumps({
    "file": [fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xFFFF, fixed.FileVersionLS >> 16,
             fixed.FileVersionLS & 0xFFFF],
    "product": [fixed.ProductVersionMS >> 16, fixed.ProductVersionMS & 0xFFFF,
                fixed.ProductVersionLS >> 16, fixed.ProductVersionLS & 0xFFFF],
    "strings": strings, "icons": icons,
    "checksum": [pe.OPTIONAL_HEADER.CheckSum, pe.generate_checksum()],
    "sections": {s.Name.rstrip(b"\0").decode() + "@" + hex(s.VirtualAddress):
                 hashlib.sha256(s.get_data()).hexdigest() for s in pe.sections},
    "resources": hex(pe.OPTIONAL_HEADER.DATA_DIRECTORY[2].VirtualAddress),
}))
"""


def cdstart(*args, **kwargs):
    return subprocess.run([harness.tool("cdstart"), *args], capture_output=True, timeout=300, **kwargs)


def release(name):
    build = os.path.dirname(os.path.dirname(harness.tool("cdstart")))
    if name == "start.exe":
        return os.path.join(os.path.dirname(build), "win32", "release", name)
    return os.path.join(build, "release", name)


def sha(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def snapshot(root):
    """Every name below the folder with its mode and bytes."""
    found = {}
    for folder, folders, names in os.walk(root):
        for name in folders + names:
            path = os.path.join(folder, name)
            st = os.lstat(path)
            found[os.path.relpath(path, root)] = (st.st_mode, sha(path) if stat.S_ISREG(st.st_mode) else None)
    return found


def ico_images(path):
    """The pictures of an .ico file, in its order."""
    with open(path, "rb") as f:
        data = f.read()
    count = struct.unpack_from("<H", data, 4)[0]
    images = []
    for i in range(count):
        size, offset = struct.unpack_from("<II", data, 6 + 16 * i + 8)
        images.append(data[offset:offset + size])
    return images


def make_icon(folder):
    """An icon of three sizes, the largest a PNG picture of noise (too large to fit where the
    program's own icon was)."""
    pictures = []
    for size, pattern in ((16, "xc:red"), (32, "gradient:blue-yellow"), (256, "plasma:fractal")):
        p = os.path.join(folder, f"icon{size}.png")
        subprocess.run(["convert", "-size", f"{size}x{size}", "-seed", "7", pattern, p], check=True, timeout=60)
        pictures.append(p)
    icon = os.path.join(folder, "marke.ico")
    subprocess.run(["icotool", "-c", "-o", icon, pictures[0], pictures[1], "-r", pictures[2]], check=True,
                   timeout=60)
    return icon


def linux_block(path, folder):
    """The version block of a Linux start as objcopy takes it out: numbers and product."""
    out = os.path.join(folder, "block.bin")
    subprocess.run(["objcopy", "-O", "binary", "--only-section=cdstart_version", path, out], check=True,
                   timeout=60)
    with open(out, "rb") as f:
        block = f.read()
    os.remove(out)
    return list(struct.unpack_from("<4H", block, 16)), block[24:].split(b"\0")[0].decode()


def make_certificate(folder, password, subject="/CN=Beispiel Verlag GmbH", name="verlag", issuer=None):
    """A code-signing certificate in a PKCS#12 file, and its password file: self-signed, or made
    by `issuer` (the key and certificate files of an authority's own certificate)."""
    key, cert = os.path.join(folder, name + ".key"), os.path.join(folder, name + ".pem")
    pfx, pw = os.path.join(folder, name + ".pfx"), os.path.join(folder, name + "-passwort.txt")
    if issuer is None:
        subprocess.run(["openssl", "req", "-utf8", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "30",
                        "-keyout", key, "-out", cert, "-subj", subject, "-addext", "extendedKeyUsage=codeSigning"],
                       check=True, timeout=120, capture_output=True)
    else:
        request, extensions = os.path.join(folder, name + ".csr"), os.path.join(folder, name + ".ext")
        with open(extensions, "w") as f:
            f.write("extendedKeyUsage=codeSigning\n")
        subprocess.run(["openssl", "req", "-utf8", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", request,
                        "-subj", subject], check=True, timeout=120, capture_output=True)
        subprocess.run(["openssl", "x509", "-req", "-in", request, "-CA", issuer[1], "-CAkey", issuer[0],
                        "-CAcreateserial", "-days", "30", "-out", cert, "-extfile", extensions],
                       check=True, timeout=120, capture_output=True)
    with open(pw, "w") as f:
        f.write(password + "\n")
    subprocess.run(["openssl", "pkcs12", "-export", "-out", pfx, "-inkey", key, "-in", cert, "-passout",
                    "file:" + pw], check=True, timeout=60)
    return pfx, pw, cert


def make_authority(folder):
    """An authority's own certificate, trusted nowhere: its key and certificate files."""
    key, cert = os.path.join(folder, "ca.key"), os.path.join(folder, "ca.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "30", "-keyout", key,
                    "-out", cert, "-subj", "/CN=Beispiel Zertifizierungsstelle", "-addext",
                    "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=keyCertSign"],
                   check=True, timeout=120, capture_output=True)
    return key, cert


def signature_verdict(report):
    """What `check --json` tells of start.exe's signature: its state and the signer it names."""
    if any(f["file"] == "start.exe" and "no longer matches the program" in f["message"] for f in report["findings"]):
        return "broken", None
    said = {", whose certificate leads to no authority trusted here (": "untrusted",
            "; the signature was not verified: ": "not verified"}
    for line in report["disc"]:
        if line.startswith("Windows: start.exe is not signed"):
            return "unsigned", None
        if line.startswith("Windows: start.exe is signed by "):
            signer = line[len("Windows: start.exe is signed by "):]
            for mark, state in said.items():
                if mark in signer:
                    return state, signer[:signer.index(mark)]
            return "valid", signer
    return None, None


def windows_tool(test, prefix):
    """cdstart.exe of the win32 build and the environment it runs in under Wine: a private X
    server and a prefix of its own (build/PREFIX), its server ended after the test. The test is
    skipped without a Windows build."""
    tool = os.path.join(os.path.dirname(os.path.dirname(release("start.exe"))), "bin", "cdstart.exe")
    if not os.path.isfile(tool):
        test.skipTest("no Windows build (scripts/build win32)")
    x = harness.XServer(1024, 768)
    test.addCleanup(x.stop)
    env = dict(x.env, CDSTART_WINEPREFIX=os.path.join(ROOT, "build", prefix), LC_ALL="C.UTF-8")
    test.addCleanup(subprocess.run, ["wineserver", "-k"], env=dict(os.environ, WINEPREFIX=env["CDSTART_WINEPREFIX"]),
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60, check=False)
    return tool, env


class BrandTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.path.isfile(release("start.exe")):
            raise unittest.SkipTest("no Windows build (scripts/build win32)")
        for program in ("osslsigncode", "wrestool", "icotool", "openssl", "objcopy", "convert"):
            if not shutil.which(program):
                raise unittest.SkipTest(f"{program} is not installed (scripts/setup installs it)")
        # Beside the builds, so that a hard link to a release program can be made.
        cls.dir = tempfile.mkdtemp(prefix="brand-", dir=os.path.dirname(os.path.dirname(harness.tool("cdstart"))))
        cls.addClassCleanup(shutil.rmtree, cls.dir, True)
        cls.icon = make_icon(cls.dir)
        cls.releases = {name: sha(release(name)) for name in ("start.exe", "start")}

    def tearDown(self):
        self.assertEqual({name: sha(release(name)) for name in self.releases}, self.releases,
                         "the builds' release programs are never written")

    def new_cd(self):
        cd = tempfile.mkdtemp(dir=self.dir)
        os.rmdir(cd)
        result = cdstart("init", cd)
        self.assertEqual(result.returncode, 0, result.stderr)
        return cd

    def brand(self, cd, *extra, version=VERSION):
        args = ["brand", cd, "--version", version, *extra]
        for option, text in TEXTS.items():
            args += [option, text]
        result = cdstart(*args, "--icon", self.icon)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        return result.stdout.decode()

    def pefile(self, path):
        return json.loads(subprocess.run([DEBIAN_PYTHON, "-c", PEFILE_READ, path], capture_output=True,
                                         check=True, timeout=120).stdout)

    def check_json(self, cd):
        result = cdstart("check", "--json", cd)
        return result.returncode, json.loads(result.stdout)

    def test_branded_programs_read_back(self):
        cd = self.new_cd()
        said = self.brand(cd)
        self.assertIn(f'start.exe: version {VERSION}, product "Praxisverwaltung 2027"', said)
        self.assertIn(f'start: version {VERSION}, product "Praxisverwaltung 2027"', said)
        exe = os.path.join(cd, "start.exe")
        before, after = self.pefile(release("start.exe")), self.pefile(exe)
        self.assertEqual(after["file"], [27, 1, 0, 3])
        self.assertEqual(after["product"], [27, 1, 0, 3])
        self.assertEqual({k: after["strings"].get(k) for k in ("ProductName", "CompanyName", "FileDescription",
                                                               "LegalCopyright", "FileVersion", "ProductVersion")},
                         {"ProductName": TEXTS["--product"], "CompanyName": TEXTS["--company"],
                          "FileDescription": TEXTS["--description"], "LegalCopyright": TEXTS["--copyright"],
                          "FileVersion": VERSION, "ProductVersion": VERSION})
        self.assertEqual(after["strings"]["OriginalFilename"], before["strings"]["OriginalFilename"])
        self.assertEqual(after["checksum"][0], after["checksum"][1], "the PE checksum is recomputed")
        # Every section of the program is as it was; the resources moved to a new last one.
        self.assertEqual({k: v for k, v in after["sections"].items() if k in before["sections"] and
                          not k.startswith(".rsrc")},
                         {k: v for k, v in before["sections"].items() if not k.startswith(".rsrc")})
        self.assertNotEqual(after["resources"], before["resources"])
        # The icon's pictures, byte for byte, as wrestool takes them out.
        images = ico_images(self.icon)
        self.assertEqual(len(after["icons"]["group"]), len(images))
        for number, image in zip(after["icons"]["group"], images):
            raw = subprocess.run(["wrestool", "-x", "--raw", "-t", "3", "-n", str(number), exe], capture_output=True,
                                 check=True, timeout=60).stdout
            self.assertEqual(raw, image, f"icon picture {number}")
        # The Linux start's block, as objcopy takes it out of the file.
        self.assertEqual(linux_block(os.path.join(cd, "start"), self.dir), ([27, 1, 0, 3], TEXTS["--product"]))
        self.assertEqual(linux_block(release("start"), self.dir), ([1, 0, 0, 0], "cdstart"))

        # Branded again, in the section the first brand made; check and report tell it.
        self.assertIn("start.exe: version 27.2.0.0", self.brand(cd, version="27.2.0.0"))
        again = self.pefile(exe)
        self.assertEqual((again["product"], again["resources"]), ([27, 2, 0, 0], after["resources"]))
        self.assertEqual(again["checksum"][0], again["checksum"][1])
        code, report = self.check_json(cd)
        self.assertIn('Windows: start.exe carries version 27.2.0.0, product "Praxisverwaltung 2027"', report["disc"])
        self.assertIn('Linux: start carries version 27.2.0.0, product "Praxisverwaltung 2027"', report["disc"])
        page = os.path.join(self.dir, "report.html")
        self.assertEqual(cdstart("report", cd, "--out", page).returncode, 0)
        with open(page, encoding="utf-8") as f:
            self.assertIn("start.exe carries version 27.2.0.0", f.read())

    def test_sign_then_verify_and_a_changed_byte(self):
        cd = self.new_cd()
        self.brand(cd)
        pfx, pw, cert = make_certificate(self.dir, "geheim")
        code, report = self.check_json(cd)
        self.assertIn('Windows: start.exe is not signed: Windows names its publisher "Unknown publisher" '
                      '(cdstart sign signs it)', report["disc"])
        result = cdstart("sign", cd, "--pfx", pfx, "--password-file", pw)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        self.assertIn("start.exe: signed by /CN=Beispiel Verlag GmbH", result.stdout.decode())
        self.assertNotIn(b"geheim", result.stdout + result.stderr, "the password is never shown")
        exe = os.path.join(cd, "start.exe")
        verify = subprocess.run(["osslsigncode", "verify", "-CAfile", cert, "-in", exe], capture_output=True,
                                timeout=120)
        self.assertEqual(verify.returncode, 0, verify.stdout.decode())
        self.assertEqual(self.pefile(exe)["product"], [27, 1, 0, 3], "signing keeps the brand")
        code, report = self.check_json(cd)
        self.assertEqual([f for f in report["findings"] if f["file"] == "start.exe"], [])
        self.assertTrue(any(line.startswith("Windows: start.exe is signed by /CN=Beispiel Verlag GmbH")
                            for line in report["disc"]), report["disc"])

        # One byte of the program changed after signing.
        with open(exe, "r+b") as f:
            f.seek(0x1000)
            byte = f.read(1)
            f.seek(0x1000)
            f.write(bytes([byte[0] ^ 0xFF]))
        code, report = self.check_json(cd)
        broken = [f for f in report["findings"] if f["file"] == "start.exe"]
        self.assertEqual([(f["severity"], "no longer matches the program" in f["message"]) for f in broken],
                         [("error", True)], report["findings"])
        self.assertEqual(code, 1)

        # Brand after sign takes the signature off, and says so.
        said = self.brand(cd)
        self.assertIn("start.exe: its signature was removed", said)
        code, report = self.check_json(cd)
        self.assertIn('Windows: start.exe is not signed: Windows names its publisher "Unknown publisher" '
                      '(cdstart sign signs it)', report["disc"])

    def test_bad_input_leaves_the_cd_as_it_was(self):
        cd = self.new_cd()
        pfx, pw, _ = make_certificate(self.dir, "richtig")
        wrong = os.path.join(self.dir, "falsch.txt")
        with open(wrong, "w") as f:
            f.write("falsch\n")
        text = os.path.join(self.dir, "kein-icon.ico")
        with open(text, "w") as f:
            f.write("Dies ist kein Icon.\n")
        cut = os.path.join(self.dir, "abgeschnitten.ico")
        with open(self.icon, "rb") as f, open(cut, "wb") as g:
            g.write(f.read()[:2000])
        empty_cd = tempfile.mkdtemp(dir=self.dir)
        shutil.copy(os.path.join(cd, "start.ini"), empty_cd)
        linked_cd = tempfile.mkdtemp(dir=self.dir)
        os.link(release("start.exe"), os.path.join(linked_cd, "start.exe"))
        cases = [
            (["brand", cd, "--version", "27.1.0"], 2, "four numbers of at most 65535"),
            (["brand", cd, "--version", "27.1.0.65536"], 2, "four numbers of at most 65535"),
            (["brand", cd, "--version", "27.1.0.3.1"], 2, "four numbers"),
            (["brand", cd, "--version", "v27.1.0.3"], 2, "four numbers"),
            (["brand", cd, "--version", "27.1.0.+3"], 2, "four numbers"),
            (["brand", cd, "--version", VERSION, "--icon", os.path.join(self.dir, "icon256.png")], 1,
             "it is no icon file (.ico)"),
            (["brand", cd, "--version", VERSION, "--icon", text], 1, "it is no icon file (.ico)"),
            (["brand", cd, "--version", VERSION, "--icon", cut], 1, "lies beyond the end of the file"),
            (["brand", cd, "--version", VERSION, "--product", "zwei\nZeilen"], 2, "control character"),
            (["brand", empty_cd, "--version", VERSION], 1, "there is no start.exe at the root"),
            (["sign", empty_cd, "--pfx", pfx, "--password-file", pw], 1, "there is no start.exe at the root"),
            (["brand", linked_cd, "--version", VERSION], 1, "release program"),
            (["sign", cd, "--pfx", pfx, "--password-file", wrong], 1, "with that password"),
            (["sign", cd, "--pfx", pfx], 1, "without a password"),
            (["sign", cd, "--pfx", text, "--password-file", pw], 1, "no PKCS#12 file"),
        ]
        for args, code, says in cases:
            with self.subTest(args=args[0:1] + args[2:]):
                before = snapshot(args[1])
                result = cdstart(*args)
                self.assertEqual(result.returncode, code, result.stderr.decode())
                self.assertIn(says, result.stderr.decode())
                self.assertNotIn(b"richtig", result.stdout + result.stderr, "the password is never shown")
                self.assertEqual(snapshot(args[1]), before)

        # A read-only copy (as copied from a disc): refused before anything is written.
        for name in ("start.exe", "start"):
            with self.subTest(read_only=name):
                path = os.path.join(cd, name)
                os.chmod(path, 0o555)
                before = snapshot(cd)
                for args in (["brand", cd, "--version", VERSION], ["sign", cd, "--pfx", pfx, "--password-file", pw]):
                    result = cdstart(*args)
                    if args[0] == "sign" and name == "start":
                        continue  # sign touches start.exe only
                    self.assertEqual(result.returncode, 1, result.stderr.decode())
                    self.assertIn(f"{name} is read-only", result.stderr.decode())
                    self.assertEqual(snapshot(cd), before)
                os.chmod(path, 0o755)


class WindowsToolTest(unittest.TestCase):
    """The Windows build of the tool under Wine brands a CD in a folder with a blank in its name
    as the Linux one does, refuses a bad version alike, and names the way to sign."""

    def test_brand_under_wine(self):
        work = tempfile.mkdtemp(prefix="brand-wine-")
        self.addCleanup(shutil.rmtree, work, True)
        tool, env = windows_tool(self, "wineprefix-e2e-brand-tool")
        cd = os.path.join(work, "Meine CD")
        self.assertEqual(cdstart("init", cd).returncode, 0)
        icon = make_icon(work)

        def run(*args):
            return subprocess.run([WINE_RUN, tool, *args], env=env, capture_output=True, timeout=600)

        def windows(path):
            return "Z:" + path.replace("/", "\\")

        before = snapshot(cd)
        result = run("brand", windows(cd), "--version", "27.1.0.99999")
        self.assertEqual(result.returncode, 2, result.stderr)
        self.assertIn(b"four numbers of at most 65535", result.stderr)
        self.assertEqual(snapshot(cd), before)

        # A text beyond ASCII reaches the resource as typed, not read twice as the code page.
        result = run("brand", windows(cd), "--version", VERSION, "--product", "Praxisverwaltung Müller 2027",
                     "--icon", windows(icon))
        self.assertEqual(result.returncode, 0, result.stderr)
        read = json.loads(subprocess.run([DEBIAN_PYTHON, "-c", PEFILE_READ, os.path.join(cd, "start.exe")],
                                         capture_output=True, check=True, timeout=120).stdout)
        self.assertEqual((read["product"], read["strings"]["ProductName"]),
                         ([27, 1, 0, 3], "Praxisverwaltung Müller 2027"))
        self.assertEqual(read["checksum"][0], read["checksum"][1])
        self.assertEqual(len(read["icons"]["group"]), len(ico_images(icon)))
        self.assertEqual(linux_block(os.path.join(cd, "start"), work), ([27, 1, 0, 3], "Praxisverwaltung Müller 2027"))

        result = run("sign", windows(cd), "--pfx", windows(icon))
        self.assertEqual(result.returncode, 1)
        self.assertIn(b"signtool", result.stderr)
        self.assertNotIn(b"/p ", result.stderr, "no password on a command line")


class SignatureVerdictTest(unittest.TestCase):
    """`check` of the Windows tool under Wine, which asks the system (WinVerifyTrust), against
    `check` of the Linux tool, which asks osslsigncode, on the same CDs: unsigned, signed by a
    certificate no authority here vouches for (self-signed, and made by an authority trusted
    nowhere), signed with a byte of the program changed afterwards, and with the signature
    damaged in four ways: each tool gives its verdict, an error for a damaged one, and neither
    crashes nor hangs. The CDs lie in a folder named beyond ASCII; the signer's name has
    parts beyond CN and a character beyond ASCII."""

    SIGNER = "/C=DE/ST=Bayern/O=Beispiel Verlag Müller GmbH/CN=Beispiel Verlag GmbH/emailAddress=info@beispiel.de"

    def test_same_verdict_as_the_linux_tool(self):
        for program in ("osslsigncode", "openssl"):
            if not shutil.which(program):
                self.skipTest(f"{program} is not installed (scripts/setup installs it)")
        work = tempfile.mkdtemp(prefix="signature-")
        self.addCleanup(shutil.rmtree, work, True)
        tool, env = windows_tool(self, "wineprefix-e2e-signature")
        folder = os.path.join(work, "Prüfung")
        os.mkdir(folder)
        self_signed = make_certificate(work, "geheim", subject=self.SIGNER, name="selbst")
        issued = make_certificate(work, "geheim", subject=self.SIGNER, name="ausgestellt", issuer=make_authority(work))

        def sign(cd, certificate):
            result = cdstart("sign", cd, "--pfx", certificate[0], "--password-file", certificate[1])
            self.assertEqual(result.returncode, 0, result.stderr.decode())

        def change_a_byte(cd):
            with open(os.path.join(cd, "start.exe"), "r+b") as f:
                f.seek(0x1000)
                byte = f.read(1)
                f.seek(0x1000)
                f.write(bytes([byte[0] ^ 0xFF]))

        def signature_table(data):
            """Where the program's certificate table starts: its one entry, an 8-byte header
            (length, revision, type), then the signature (PKCS#7, DER)."""
            header = struct.unpack_from("<I", data, 60)[0] + 24
            directories = header + (96 if struct.unpack_from("<H", data, header)[0] == 0x10B else 112)
            return struct.unpack_from("<I", data, directories + 4 * 8)[0]

        def damaged(change):
            def damage(cd):
                with open(os.path.join(cd, "start.exe"), "r+b") as f:
                    data = f.read()
                    change(f, data, signature_table(data))
            return damage

        def overwrite(f, data, table):
            """Bytes of the signature itself overwritten, past its first fields."""
            f.seek(table + 28)
            f.write(b"\x55" * 40)

        def cut_short(f, data, table):
            """The file ends inside the signature; the table's size says more."""
            f.truncate(table + 100)

        def entry_too_long(f, data, table):
            """The entry's header gives a length beyond the table."""
            f.seek(table)
            f.write(struct.pack("<I", 0xFFFFFFFF))

        def signers_signature_flipped(f, data, table):
            """The last byte of the signature's DER, which ends in the signer's own signature
            over what it signed: every structure still decodes."""
            length = struct.unpack_from(">H", data, table + 8 + 2)[0] + 4
            f.seek(table + 8 + length - 1)
            f.write(bytes([data[table + 8 + length - 1] ^ 0xFF]))

        # Each case: how its CD is made, what the Linux tool tells, what the Windows tool under
        # Wine tells. Wine 8.0's wintrust takes a certificate to a root it does not trust as
        # valid (WinVerifyTrust answers 0, where Windows answers CERT_E_UNTRUSTEDROOT or
        # CERT_E_CHAINING), so under Wine the two untrusted cases read "valid", with the signer.
        # osslsigncode stops at a certificate no authority vouches for and so never looks at the
        # signer's own signature: with that damaged, the Linux tool says "no authority trusted
        # here", the Windows tool (TRUST_E_CERT_SIGNATURE under Wine) that it is damaged.
        signed = [lambda cd: sign(cd, self_signed)]
        broken = ("broken", None)
        cases = [
            ("unsigned", [], ("unsigned", None), ("unsigned", None)),
            ("self-signed", signed, ("untrusted", self.SIGNER), ("valid", self.SIGNER)),
            ("unknown authority", [lambda cd: sign(cd, issued)], ("untrusted", self.SIGNER), ("valid", self.SIGNER)),
            ("changed after signing", signed + [change_a_byte], broken, broken),
            ("damaged signature", signed + [damaged(overwrite)], broken, broken),
            ("signature cut short", signed + [damaged(cut_short)], broken, broken),
            ("entry longer than the table", signed + [damaged(entry_too_long)], broken, broken),
            ("the signer's own signature damaged", signed + [damaged(signers_signature_flipped)],
             ("untrusted", self.SIGNER), broken),
        ]
        for name, steps, on_linux, under_wine in cases:
            with self.subTest(name):
                cd = os.path.join(folder, name.replace(" ", "-"))
                self.assertEqual(cdstart("init", cd).returncode, 0)
                for step in steps:
                    step(cd)
                # A finished check: 1 for the error of a broken signature, 0 otherwise.
                linux = cdstart("check", "--json", cd)
                self.assertEqual(linux.returncode, int(on_linux == broken), linux.stderr.decode())
                self.assertEqual(signature_verdict(json.loads(linux.stdout)), on_linux, linux.stdout.decode())
                windows = subprocess.run([WINE_RUN, tool, "check", "--json", "Z:" + cd.replace("/", "\\")], env=env,
                                         capture_output=True, timeout=600)
                self.assertEqual(windows.returncode, int(under_wine == broken), windows.stderr.decode(errors="replace"))
                self.assertEqual(signature_verdict(json.loads(windows.stdout)), under_wine, windows.stdout.decode())


class MenuVersionTest(unittest.TestCase):
    """The version label of the menu started from a branded CD and from a CD of the release
    program, their start.ini the same."""

    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="brand-menu-")
        cls.addClassCleanup(shutil.rmtree, cls.dir, True)
        cls.x = harness.XServer(1024, 768)
        cls.addClassCleanup(cls.x.stop)

    def cds(self):
        plain, branded = os.path.join(self.dir, "plain"), os.path.join(self.dir, "branded")
        if not os.path.isdir(plain):
            for cd in (plain, branded):
                self.assertEqual(cdstart("init", cd).returncode, 0)
            result = cdstart("brand", branded, "--version", VERSION)
            self.assertEqual(result.returncode, 0, result.stderr.decode())
        return plain, branded

    @staticmethod
    def grab(x, origin):
        """The main window's pixels once its version label is drawn: the label, and the rest."""
        def drawn():
            rows = x.pixels(origin[0], origin[1], MAIN_W, MAIN_H)
            label = [row[LABEL[0]:LABEL[0] + LABEL[2]] for row in rows[LABEL[1]:LABEL[1] + LABEL[3]]]
            # Dark text on the label's white, whatever the desktop showed before.
            inked = any(sum(p) < INK for row in label for p in row) and any(p == (255, 255, 255)
                                                                           for row in label for p in row)
            again = x.pixels(origin[0], origin[1], MAIN_W, MAIN_H)
            return (label, rows) if inked and again == rows else None
        label, rows = harness.wait_for(drawn, timeout=60, what="the version label on the screen")
        rest = [[(0, 0, 0) if LABEL[0] <= c < LABEL[0] + LABEL[2] and LABEL[1] <= r < LABEL[1] + LABEL[3] else p
                 for c, p in enumerate(row)] for r, row in enumerate(rows)]
        return label, rest

    @staticmethod
    def ink_columns(label):
        columns = [c for c in range(len(label[0])) if any(sum(row[c]) < INK for row in label)]
        return columns[0], columns[-1]

    def compare(self, plain, branded):
        """The branded label is the wider text, ending where the release program's ends; nothing
        else of the window differs."""
        self.assertTrue(branded[0] != plain[0], "the version label differs")
        left_plain, right_plain = self.ink_columns(plain[0])
        left_branded, right_branded = self.ink_columns(branded[0])
        self.assertEqual(right_branded, right_plain, "the label stays right-aligned")
        self.assertLess(left_branded, left_plain, f"v{VERSION} is wider than v1.0.0.0")
        changed = [(c, r) for r, (a, b) in enumerate(zip(branded[1], plain[1])) for c in range(MAIN_W) if a[c] != b[c]]
        self.assertEqual(changed[:10], [], "nothing but the version label differs")

    def run_linux(self, cd):
        prog = harness.Program([os.path.join(cd, "start")], self.x, cwd=cd)
        self.addCleanup(prog.stop)
        win = prog.window()
        harness.wait_for(lambda: win.geometry()[2] == MAIN_W, what="the main window's size")
        x, y = win.geometry()[:2]
        grabbed = self.grab(self.x, (x, y))
        prog.stop()
        return grabbed

    def test_linux_start_shows_the_version(self):
        plain, branded = self.cds()
        self.compare(self.run_linux(plain), self.run_linux(branded))

    def run_wine(self, cd, windows):
        """start.exe on an X server of its own, where Wine's desktop is new."""
        prefix = "wineprefix-e2e-brand" + (f"-{windows}" if windows else "")
        env = {"CDSTART_WINEPREFIX": os.path.join(ROOT, "build", prefix), "CDSTART_WINE_VERSION": windows}
        x = harness.XServer(1024, 768)
        try:
            # The prefix is made on first use, which may take minutes on a new machine: made by
            # a program that ends at once, the wait for the menu stays short.
            tool = os.path.join(os.path.dirname(os.path.dirname(release("start.exe"))), "bin", "cdstart.exe")
            subprocess.run([WINE_RUN, tool, "--help"], env=dict(x.env, **env), stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=600, check=False)
            prog = harness.Program([WINE_RUN, os.path.join(cd, "start.exe")], x, cwd=cd, env=env)
            try:
                # Wine centres the window on its virtual desktop, which covers the screen.
                return self.grab(x, ((1024 - MAIN_W) // 2, (768 - MAIN_H) // 2))
            finally:
                # The Windows program holds the output of wine-run open: it is ended first.
                subprocess.run(["wineserver", "-k"], env=dict(os.environ, WINEPREFIX=env["CDSTART_WINEPREFIX"]),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60, check=False)
                prog.stop()
        finally:
            x.stop()

    def test_start_exe_under_wine_shows_the_version(self):
        if not os.path.isfile(release("start.exe")):
            self.skipTest("no Windows build (scripts/build win32)")
        plain, branded = self.cds()
        for windows in ("", "winxp"):
            with self.subTest(windows=windows or "Wine's default"):
                self.compare(self.run_wine(plain, windows), self.run_wine(branded, windows))


if __name__ == "__main__":
    unittest.main()
