// The user's snippets in a transcript, as the service answers a dictation:
// each cue found in the spoken text as whole words (case and spacing aside) is
// replaced by its snippet's text, and the answer names the cues it used, as
// they are stored, in the order they were first spoken.

const wordMark = '[\\p{L}\\p{M}\\p{Nd}]';
const fold = (text) => text.trim().replace(/\s+/gu, ' ').toLowerCase();
const escaped = (text) => text.replace(/[.*+?^${}()|[\]\\/]/gu, '\\$&');

export function withSnippets(text, snippets) {
  const byCue = new Map();
  for (const snippet of Array.isArray(snippets) ? snippets : []) {
    if (typeof snippet?.cue !== 'string' || typeof snippet.text !== 'string') continue;
    const key = fold(snippet.cue);
    // Cues are unique without regard to case; the first one stands if not.
    if (key !== '' && !byCue.has(key)) byCue.set(key, snippet);
  }
  if (typeof text !== 'string' || byCue.size === 0) return { text, snippets: [] };
  // Longer cues first, so that "office hours" is found before "office".
  const cues = [...byCue.keys()].sort((left, right) => right.length - left.length);
  const pattern = cues.map((cue) => cue.split(' ').map(escaped).join('\\s+')).join('|');
  const spoken = new RegExp(`(?<!${wordMark})(?:${pattern})(?!${wordMark})`, 'giu');
  const used = [];
  const expanded = text.replace(spoken, (match) => {
    const snippet = byCue.get(fold(match));
    if (snippet === undefined) return match;
    if (!used.includes(snippet.cue)) used.push(snippet.cue);
    return snippet.text;
  });
  return { text: expanded, snippets: used };
}
