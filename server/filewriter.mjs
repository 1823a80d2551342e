// A file the stand-in keeps written off the path of its answers: a save
// returns at once, the writes happen one at a time in the order asked, and of
// the texts waiting only the latest is written, so the last state wins.
import { randomBytes } from 'node:crypto';
import fs from 'node:fs/promises';
import path from 'node:path';

// Six letters or digits, as mkstemp would pick.
function randomSuffix() {
  const letters = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789';
  return [...randomBytes(6)].map((byte) => letters[byte % letters.length]).join('');
}

// ".<name>.tmp-XXXXXX" beside the file; the server sweeps those a killed run left.
export const temporaryBeside = (file) => path.join(path.dirname(file), `.${path.basename(file)}.tmp-${randomSuffix()}`);

// As the server's synchronous writes: whole, private, flushed, renamed over the file.
async function writeAtomically(file, text) {
  const folder = path.dirname(file);
  await fs.mkdir(folder, { recursive: true, mode: 0o700 });
  let temporary;
  let handle;
  for (;;) {
    temporary = temporaryBeside(file);
    try {
      handle = await fs.open(temporary, 'wx', 0o600);
      break;
    } catch (error) {
      if (error.code !== 'EEXIST') throw error;
    }
  }
  try {
    try {
      await handle.writeFile(text);
      await handle.sync();
    } finally {
      await handle.close();
    }
    await fs.rename(temporary, file);
  } catch (error) {
    await fs.rm(temporary, { force: true });
    throw error;
  }
  const folderHandle = await fs.open(folder, 'r');
  try {
    await folderHandle.sync();
  } finally {
    await folderHandle.close();
  }
}

// onError(error) hears of a write that failed; the next save tries again.
export function createFileWriter(file, onError) {
  let waiting; // the text of the next write, while it has not begun
  let queue = Promise.resolve();

  function save(text) {
    const scheduled = waiting !== undefined;
    waiting = text;
    if (scheduled) return;
    queue = queue.then(async () => {
      const latest = waiting;
      waiting = undefined;
      try {
        await writeAtomically(file, latest);
      } catch (error) {
        onError(error);
      }
    });
  }

  // Resolves once every write asked for so far, and any asked for meanwhile, is done.
  async function settled() {
    for (let current = queue; ; current = queue) {
      await current;
      if (current === queue) return;
    }
  }

  return { save, settled };
}
