// The kind of application a dictation went to, for the insights' usage by
// kind: "personal", "work", "email", "ai", "documents" or "other". A website
// the browser showed decides first, then the applications this service knows
// by id, then the Categories of the application's desktop entry on this
// machine; whatever none of them places is "other".

import fs from 'node:fs';
import path from 'node:path';

export const appKinds = ['personal', 'work', 'email', 'ai', 'documents', 'other'];

const knownSites = new Map([
  ['mail.google.com', 'email'], ['outlook.live.com', 'email'], ['outlook.office.com', 'email'],
  ['mail.yahoo.com', 'email'], ['mail.proton.me', 'email'],
  ['web.whatsapp.com', 'personal'], ['web.telegram.org', 'personal'], ['messenger.com', 'personal'],
  ['discord.com', 'personal'], ['x.com', 'personal'], ['facebook.com', 'personal'],
  ['app.slack.com', 'work'], ['teams.microsoft.com', 'work'], ['linkedin.com', 'work'], ['github.com', 'work'],
  ['chatgpt.com', 'ai'], ['chat.openai.com', 'ai'], ['claude.ai', 'ai'], ['gemini.google.com', 'ai'],
  ['perplexity.ai', 'ai'], ['chat.mistral.ai', 'ai'],
  ['docs.google.com', 'documents'], ['notion.so', 'documents'], ['onedrive.live.com', 'documents'],
]);

// Desktop-file ids and window classes, compared without case.
const knownApps = new Map([
  ['org.gnome.evolution', 'email'], ['evolution', 'email'], ['org.mozilla.thunderbird', 'email'],
  ['thunderbird', 'email'], ['org.gnome.geary', 'email'], ['geary', 'email'], ['org.kde.kmail2', 'email'],
  ['claws-mail', 'email'],
  ['org.gnome.polari', 'personal'], ['org.signal.signal', 'personal'], ['signal', 'personal'],
  ['org.telegram.desktop', 'personal'], ['telegramdesktop', 'personal'], ['com.discordapp.discord', 'personal'],
  ['discord', 'personal'], ['im.riot.riot', 'personal'], ['element', 'personal'], ['pidgin', 'personal'],
  ['com.slack.slack', 'work'], ['slack', 'work'], ['com.microsoft.teams', 'work'], ['teams-for-linux', 'work'],
  ['us.zoom.zoom', 'work'], ['zoom', 'work'], ['mattermost-desktop', 'work'],
]);

// Registered categories of freedesktop desktop entries, the more telling first: an
// e-mail client is also "Office".
const categoryKinds = new Map([
  ['email', 'email'],
  ['instantmessaging', 'personal'], ['chat', 'personal'], ['ircclient', 'personal'],
  ['videoconference', 'work'], ['projectmanagement', 'work'],
  ['wordprocessor', 'documents'], ['texteditor', 'documents'], ['spreadsheet', 'documents'],
  ['presentation', 'documents'], ['office', 'documents'],
]);

// Beyond these the data folders are not searched: a session names a handful.
const maxDataFolders = 64;
const largestEntry = 256 * 1024;
const maxRemembered = 1000;

function dataFolders(env) {
  const home = env.XDG_DATA_HOME || path.join(env.HOME || '/', '.local/share');
  const dirs = (env.XDG_DATA_DIRS || '/usr/local/share:/usr/share').split(':').filter((dir) => dir !== '');
  return [home, ...dirs].slice(0, maxDataFolders);
}

// The Categories of the entry "<id>.desktop" in the first applications folder that has it.
function categoriesOf(id, folders) {
  if (id === '' || id.includes('/') || id.startsWith('.')) return null;
  for (const folder of folders) {
    for (const name of new Set([id, id.toLowerCase()])) {
      let contents;
      try {
        const file = path.join(folder, 'applications', `${name}.desktop`);
        const info = fs.statSync(file);
        if (!info.isFile() || info.size > largestEntry) continue;
        contents = fs.readFileSync(file, 'utf8');
      } catch {
        continue;
      }
      const line = /^Categories\s*=\s*(.*)$/mu.exec(contents);
      return line === null ? [] : line[1].split(';').map((category) => category.trim().toLowerCase());
    }
  }
  return null;
}

export function createAppKinds(env = process.env) {
  const folders = dataFolders(env);
  // An application's entry is read once.
  const known = new Map();
  return function kindOf(context) {
    const site = typeof context?.site === 'string' ? context.site.toLowerCase().replace(/^www\./u, '') : '';
    if (knownSites.has(site)) return knownSites.get(site);
    const id = typeof context?.bundleId === 'string' ? context.bundleId : '';
    const folded = id.toLowerCase();
    if (knownApps.has(folded)) return knownApps.get(folded);
    if (!known.has(id)) {
      const categories = categoriesOf(id, folders) ?? [];
      const telling = [...categoryKinds.keys()].find((category) => categories.includes(category));
      if (known.size >= maxRemembered) known.clear();
      known.set(id, telling === undefined ? 'other' : categoryKinds.get(telling));
    }
    return known.get(id);
  };
}
