import type { AnswerOf, ArgsOf, CommandName, Events, ShellOperations } from './commands';
import type { Shell } from './shell';

type Name = CommandName | keyof ShellOperations;
type Reply<N extends Name> = (args: ArgsOf<N>) => AnswerOf<N> | Promise<AnswerOf<N>>;

export interface Deferred<T> {
  promise: Promise<T>;
  resolve(value: T): void;
  reject(failure: unknown): void;
}

export function deferred<T>(): Deferred<T> {
  let resolve: (value: T) => void = () => undefined;
  let reject: (failure: unknown) => void = () => undefined;
  const promise = new Promise<T>((done, fail) => {
    resolve = done;
    reject = fail;
  });
  return { promise, resolve, reject };
}

/**
 * A stand-in for the window's shell, for tests: it records every call, answers each command as
 * told (null by default; a reply that throws or rejects is the command's failure), and lets a
 * test send the core's events.
 */
export function createTestShell() {
  const calls: { name: string; args: unknown }[] = [];
  const replies = new Map<string, (args: never) => unknown>();
  const listeners = new Map<string, Set<(payload: unknown) => void>>();

  const shell: Shell = {
    invoke(name, args = {}) {
      calls.push({ name, args });
      const reply = replies.get(name);
      return new Promise((resolve) => resolve(reply ? reply(args as never) : null));
    },
    listen(event, handler) {
      const set = listeners.get(event) ?? new Set();
      listeners.set(event, set);
      set.add(handler);
      return () => set.delete(handler);
    },
  };

  return {
    shell,
    calls,
    reply<N extends Name>(name: N, answer: Reply<N>): void {
      replies.set(name, answer);
    },
    /** Every call of one command, by its arguments. */
    argsOf<N extends Name>(name: N): ArgsOf<N>[] {
      return calls.filter((call) => call.name === name).map((call) => call.args as ArgsOf<N>);
    },
    emit<E extends keyof Events>(event: E, payload: Events[E]): void {
      for (const handler of listeners.get(event) ?? []) handler(payload);
    },
    names: () => calls.map((call) => call.name),
  };
}

export type TestShell = ReturnType<typeof createTestShell>;
