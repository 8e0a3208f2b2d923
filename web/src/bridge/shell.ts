import type { AnswerOf, ArgsOf, Commands, Events, ShellOperations } from './commands';

/** What the desktop shell gives the page. */
export interface Shell {
  /** Resolves with the answer's JSON value, or an ArrayBuffer of raw bytes; rejects with the failure. */
  invoke(name: string, args?: object): Promise<unknown>;
  /** Hands each payload of the event to the handler; gives back a function that stops it. */
  listen(event: string, handler: (payload: unknown) => void): () => void;
}

declare global {
  interface Window {
    corvaniShell?: Shell;
  }
}

/** The shell of the window, where the page runs inside one. */
export function findShell(): Shell | undefined {
  return window.corvaniShell;
}

type Invocable = Commands & ShellOperations;

/** A typed call of one command or shell operation. */
export function invoke<Name extends keyof Invocable>(
  shell: Shell,
  name: Name,
  args: ArgsOf<Name>,
): Promise<AnswerOf<Name>> {
  return shell.invoke(name, args) as Promise<AnswerOf<Name>>;
}

export function listen<Name extends keyof Events>(
  shell: Shell,
  event: Name,
  handler: (payload: Events[Name]) => void,
): () => void {
  return shell.listen(event, (payload) => handler(payload as Events[Name]));
}
