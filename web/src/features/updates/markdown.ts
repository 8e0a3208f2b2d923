// The little markdown that release notes are written in: headings, paragraphs, lists, and bold,
// italic, code and links inside them. Links show their words only, and nothing becomes markup.

export type Span =
  | { kind: 'text'; text: string }
  | { kind: 'code'; text: string }
  | { kind: 'bold' | 'italic' | 'link'; spans: Span[] };

export type Block =
  { kind: 'heading' | 'paragraph'; spans: Span[] } | { kind: 'list'; items: Span[][] };

const SPAN = /\*\*(.+?)\*\*|__(.+?)__|\*([^\s*][^*]*)\*|`([^`]+)`|\[([^\]]*)\]\(([^)]*)\)/g;

/** The spans of one line of text, the earliest match first. */
export function readSpans(text: string): Span[] {
  const spans: Span[] = [];
  let from = 0;
  for (const match of text.matchAll(SPAN)) {
    const at = match.index ?? 0;
    if (at > from) spans.push({ kind: 'text', text: text.slice(from, at) });
    const [, bold, underlined, italic, code, link] = match;
    if (code !== undefined) spans.push({ kind: 'code', text: code });
    else if (italic !== undefined) spans.push({ kind: 'italic', spans: readSpans(italic) });
    else if (link !== undefined) spans.push({ kind: 'link', spans: readSpans(link) });
    else spans.push({ kind: 'bold', spans: readSpans(bold ?? underlined ?? '') });
    from = at + match[0].length;
  }
  if (from < text.length) spans.push({ kind: 'text', text: text.slice(from) });
  return spans;
}

const BLANK = /^\s*$/;
const HEADING = /^ *#{1,6} +(.*)$/;
const LIST_ITEM = /^ *(?:[-*+]|\d+[.)]) +(.*)$/;

/** The blocks of a text of release notes, line by line. */
export function readNotes(notes: string): Block[] {
  const blocks: Block[] = [];
  let paragraph: string[] | null = null;
  let list: string[] | null = null;

  const endParagraph = () => {
    if (paragraph) blocks.push({ kind: 'paragraph', spans: readSpans(paragraph.join(' ')) });
    paragraph = null;
  };
  const endList = () => {
    if (list) blocks.push({ kind: 'list', items: list.map(readSpans) });
    list = null;
  };

  for (const line of notes.split(/\r\n|\r|\n/)) {
    const heading = HEADING.exec(line);
    const item = LIST_ITEM.exec(line);
    if (BLANK.test(line)) {
      endParagraph();
      endList();
    } else if (heading) {
      endParagraph();
      endList();
      blocks.push({ kind: 'heading', spans: readSpans((heading[1] ?? '').replace(/[ #]+$/, '')) });
    } else if (item) {
      endParagraph();
      (list ??= []).push((item[1] ?? '').trim());
    } else if (list) {
      list[list.length - 1] += ` ${line.trim()}`;
    } else {
      (paragraph ??= []).push(line.trim());
    }
  }
  endParagraph();
  endList();
  return blocks;
}
