#!/usr/bin/env python3
"""Feeds scripts/check-layers small source trees under the repository's own
folder orders and checks which includes it refuses."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
SCRIPT = os.path.join(REPO, 'scripts', 'check-layers')


def run(files):
    """check-layers over a tree holding the real docs and the given files (path -> includes)."""
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, 'docs'))
        shutil.copy(os.path.join(REPO, 'docs', 'ARCHITECTURE.md'), os.path.join(root, 'docs'))
        for layer in ('DictationCore', 'DictationApp'):
            os.makedirs(os.path.join(root, 'Sources', layer), exist_ok=True)
        for path, includes in files.items():
            full = os.path.join(root, 'Sources', path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, 'w', encoding='utf-8') as out:
                out.write('#pragma once\n' + ''.join(f'#include "{i}"\n' for i in includes))
        done = subprocess.run([sys.executable, SCRIPT, '--root', root], capture_output=True, text=True)
        return done.returncode, done.stderr


# Headers the cases below include.
BASE = {
    'DictationCore/Text/Unicode.h': [],
    'DictationCore/Support/Json.h': ['Text/Unicode.h'],
    'DictationApp/QtSupport/AppLog.h': ['Support/Json.h'],
    'DictationApp/Kit/Theme/Palette.h': [],
    'DictationApp/Kit/Fields/QField.h': ['Kit/Theme/Palette.h'],
    'DictationApp/Glyphs/Glyph24.h': [],
    'DictationApp/Models/HomePageModel.h': ['QtSupport/AppLog.h'],
    'DictationApp/Windows/MainView.h': [],
    'DictationApp/Shell/AppDelegate.h': ['Windows/MainView.h', 'Models/HomePageModel.h'],
}


class CheckLayersTests(unittest.TestCase):
    def test_includes_down_the_order_pass(self):
        code, errors = run(BASE | {
            'DictationApp/MainPages/Home/HomePageView.cpp':
                ['Kit/Theme/Palette.h', 'Models/HomePageModel.h', 'Glyphs/Glyph24.h', 'QtSupport/AppLog.h',
                 'MainPages/Home/HomePageView.cpp', 'Support/Json.h'],
            'DictationApp/Snapshot/HomeStates.cpp': ['MainPages/Home/HomePageView.cpp', 'Windows/MainView.h'],
        })
        self.assertEqual((code, errors), (0, ''))

    def test_includes_against_the_order_fail(self):
        cases = [
            # (file, its includes, what the refusal names)
            ('DictationApp/Kit/Theme/Tint.h', ['Shell/AppDelegate.h'],
             'DictationApp/Kit/Theme/Tint.h:2: Kit/Theme/ (item'),
            ('DictationApp/Models/Rows.h', ['Windows/MainView.h'], 'Models/ (item'),
            ('DictationApp/Kit/Controls/Button.h', ['Kit/Fields/QField.h'], 'includes Kit/Fields/'),
            ('DictationApp/Platform/X11/Hints.h', ['Models/HomePageModel.h'], 'includes Models/'),
            ('DictationCore/Text/Marks.h', ['Support/Json.h'], 'Text/ (item 1) includes Support/ (item 2)'),
        ]
        for path, includes, named in cases:
            with self.subTest(path=path):
                code, errors = run(BASE | {path: includes})
                self.assertEqual(code, 1)
                self.assertIn(named, errors)

    def test_a_folder_missing_from_the_order_fails(self):
        for path in ('DictationApp/Gadgets/Gadget.h', 'DictationApp/Kit/Gadget.h', 'DictationCore/Gadgets/Gadget.h'):
            with self.subTest(path=path):
                code, errors = run(BASE | {path: []})
                self.assertEqual(code, 1)
                self.assertIn(f'{os.path.dirname(path)}/ is not in the', errors)


if __name__ == '__main__':
    unittest.main()
