import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createAppKinds } from '../appkinds.mjs';

// Two data folders as a Linux session has them: the user's and the system's.
function desktop(entries) {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'appkinds-'));
  const folders = { home: path.join(root, 'home'), system: path.join(root, 'system') };
  for (const [folder, name, categories] of entries) {
    const applications = path.join(folders[folder], 'applications');
    fs.mkdirSync(applications, { recursive: true });
    const lines = ['[Desktop Entry]', 'Type=Application', `Name=${name}`];
    if (categories !== undefined) lines.push(`Categories=${categories}`);
    fs.writeFileSync(path.join(applications, `${name}.desktop`), `${lines.join('\n')}\n`);
  }
  return { root, env: { XDG_DATA_HOME: folders.home, XDG_DATA_DIRS: folders.system } };
}

test('Linux applications take the kind of their desktop entry, and the rest is other', () => {
  const { root, env } = desktop([
    ['system', 'org.xfce.mousepad', 'Utility;TextEditor;GTK;'],
    ['system', 'org.kde.kwrite', 'Qt;KDE;Utility;TextEditor;'],
    ['system', 'chromium', 'Network;WebBrowser;'],
    ['system', 'debian-xterm', 'System;TerminalEmulator;'],
    ['system', 'lxterminal', 'GTK;System;TerminalEmulator;'],
    // The more telling category wins over the order of the list.
    ['system', 'org.example.Mailer', 'GTK;Office;Email;'],
    ['system', 'org.example.Chat', 'Network;InstantMessaging;'],
    ['system', 'org.example.Writer', 'Office;WordProcessor;'],
    ['system', 'org.example.Bare', undefined],
    // The user's entry hides the system's of the same id.
    ['home', 'org.example.Moved', 'Network;Chat;'],
    ['system', 'org.example.Moved', 'Office;'],
  ]);
  try {
    const kindOf = createAppKinds(env);
    const cases = [
      ['org.xfce.mousepad', undefined, 'documents'],
      ['org.kde.kwrite', undefined, 'documents'],
      ['chromium', undefined, 'other'],
      ['chromium', 'mail.google.com', 'email'],
      ['chromium', 'www.chatgpt.com', 'ai'],
      ['debian-xterm', undefined, 'other'],
      ['lxterminal', undefined, 'other'],
      ['org.example.Mailer', undefined, 'email'],
      ['org.example.Chat', undefined, 'personal'],
      ['org.example.Writer', undefined, 'documents'],
      ['org.example.Bare', undefined, 'other'],
      ['org.example.Moved', undefined, 'personal'],
      // Known by id, whatever this machine has installed.
      ['org.mozilla.Thunderbird', undefined, 'email'],
      ['com.slack.Slack', undefined, 'work'],
      // A window class without an entry, no id at all, and ids that are not file names.
      ['Mousepad', undefined, 'other'],
      ['', undefined, 'other'],
      ['../system/applications/org.xfce.mousepad', undefined, 'other'],
      ['.hidden', undefined, 'other'],
    ];
    for (const [bundleId, site, kind] of cases) {
      assert.equal(kindOf(site === undefined ? { bundleId } : { bundleId, site }), kind, `${bundleId} ${site ?? ''}`);
    }
    assert.equal(kindOf(undefined), 'other');
  } finally {
    fs.rmSync(root, { recursive: true, force: true });
  }
});
