"""The Debian package: made by CPack from the build, with its launcher entry and metadata valid,
installed into a throwaway root, holding exactly the files it should, and the installed program
passing the start-up end-to-end test.

Needs BUILD_DIR (a configured and built build folder) and SOURCE_DIR; run under an X display.
"""
import glob
import json
import os
import subprocess
import sys
import tempfile
import unittest

# The one place the version is written.
with open(os.path.join(os.path.dirname(__file__), "..", "..", "ui", "package.json"), encoding="utf-8") as package:
    VERSION = json.load(package)["version"]

BUILD = os.environ["BUILD_DIR"]
SOURCE = os.environ["SOURCE_DIR"]
APP_ID = "dev.pelloric.ostrelan"
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256, 512)

EXPECTED_FILES = sorted(
    ["/usr/bin/ostrelan",
     f"/usr/share/applications/{APP_ID}.desktop",
     f"/usr/share/metainfo/{APP_ID}.metainfo.xml",
     f"/usr/share/icons/hicolor/scalable/apps/{APP_ID}.svg"]
    + [f"/usr/share/icons/hicolor/{s}x{s}/apps/{APP_ID}.png" for s in ICON_SIZES])


def run(*argv, **kwargs):
    return subprocess.run(argv, check=True, capture_output=True, text=True, **kwargs)


class PackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        out = os.path.join(cls.tmp.name, "out")
        run("cpack", "-G", "DEB", "--config", os.path.join(BUILD, "CPackConfig.cmake"), "-B", out)
        debs = glob.glob(os.path.join(out, "ostrelan_*.deb"))
        assert len(debs) == 1, debs
        cls.deb = debs[0]
        # A throwaway root with an empty package database: nothing of the real system is touched.
        cls.root = os.path.join(cls.tmp.name, "root")
        admin = os.path.join(cls.root, "var", "lib", "dpkg")
        os.makedirs(os.path.join(admin, "info"))
        os.makedirs(os.path.join(admin, "updates"))
        open(os.path.join(admin, "status"), "w").close()
        run("dpkg", f"--root={cls.root}", "--force-depends", "--force-not-root", "--install", cls.deb)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def field(self, name):
        return run("dpkg-deb", "--field", self.deb, name).stdout.strip()

    def test_control_fields(self):
        self.assertEqual(self.field("Package"), "ostrelan")
        self.assertEqual(self.field("Version"), VERSION)
        self.assertEqual(self.field("Section"), "devel")
        self.assertEqual(self.field("Homepage"), "https://github.com/pelloric/ostrelan")
        self.assertIn("@", self.field("Maintainer"))
        self.assertIn("HTTP API client", self.field("Description"))
        # Computed from the program's shared libraries, not written by hand.
        depends = self.field("Depends")
        for library in ("libwebkit2gtk-4.1-0", "libgtk-3-0", "libcurl4", "libsqlite3-0", "libbrotli1", "libsecret-1-0"):
            self.assertIn(library, depends)

    def test_installs_exactly_its_files(self):
        listed = run("dpkg", f"--root={self.root}", "--listfiles", "ostrelan").stdout.splitlines()
        files = sorted(p for p in listed if os.path.isfile(os.path.join(self.root, p.lstrip("/"))))
        self.assertEqual(files, EXPECTED_FILES)
        program = os.path.join(self.root, "usr", "bin", "ostrelan")
        self.assertTrue(os.access(program, os.X_OK))

    def test_launcher_entry_and_metadata_are_valid_and_agree(self):
        share = os.path.join(self.root, "usr", "share")
        desktop = os.path.join(share, "applications", f"{APP_ID}.desktop")
        run("desktop-file-validate", desktop)
        run("appstreamcli", "validate", "--no-net", os.path.join(share, "metainfo", f"{APP_ID}.metainfo.xml"))
        with open(desktop) as f:
            entry = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
        self.assertEqual(entry["Icon"], APP_ID)
        self.assertEqual(entry["StartupWMClass"], APP_ID)
        self.assertEqual(entry["Exec"], "ostrelan")
        self.assertEqual(entry["Categories"], "Development;Network;")

    def test_installed_program_passes_the_startup_test(self):
        env = dict(os.environ, OSTRELAN_BINARY=os.path.join(self.root, "usr", "bin", "ostrelan"),
                   OSTRELAN_SCREENSHOTS=os.path.join(self.tmp.name, "screenshots"))
        result = subprocess.run([sys.executable, os.path.join(SOURCE, "tests", "e2e", "test_startup.py")],
                                env=env, capture_output=True, text=True, timeout=300)
        self.assertEqual(result.returncode, 0, result.stderr[-3000:])


if __name__ == "__main__":
    unittest.main(verbosity=2)
