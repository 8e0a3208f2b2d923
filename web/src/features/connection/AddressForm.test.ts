import { describe, expect, it } from 'vitest';
import { deferred } from '@/bridge/testShell';
import { settle, type storeForTest } from '@/store/testStore';
import ConnectionTools from '../settings/ConnectionTools.vue';
import { rendered, viewTests } from '../testView';
import AddressForm from './AddressForm.vue';

const mount = viewTests();

async function formOn(options: Parameters<typeof storeForTest>[0] = {}) {
  const view = await mount(AddressForm, {}, options);
  const input = view.host.querySelector('input') as HTMLInputElement;
  const button = view.host.querySelector('button') as HTMLButtonElement;
  const type = async (text: string) => {
    input.value = text;
    input.dispatchEvent(new Event('input'));
    await rendered();
  };
  // As Enter in the field does.
  const submit = async () => {
    view.host.querySelector('form')?.requestSubmit();
    await settle();
  };
  const problem = () => view.host.querySelector('[role="alert"]')?.textContent?.trim();
  return { ...view, input, button, type, submit, problem };
}

describe('the address form', () => {
  it('offers a field for the address as its label says, set for addresses', async () => {
    const { input } = await formOn();
    expect(input.getAttribute('aria-label')).toBe("The Vevidoz's address");
    expect(input.placeholder).toBe('192.168.1.50');
    expect(
      ['autocapitalize', 'autocomplete', 'autocorrect', 'spellcheck'].map((name) =>
        input.getAttribute(name),
      ),
    ).toEqual(['off', 'off', 'off', 'false']);
  });

  it('sends nothing while the field holds only spaces', async () => {
    const { button, type, submit, names } = await formOn();
    expect(button.disabled).toBe(true);
    await type('   ');
    expect(button.disabled).toBe(true);
    await submit();
    expect(names()).not.toContain('helix_connect');
  });

  it('tries the address as typed, once at a time, and empties the field when it is taken', async () => {
    const answer = deferred<null>();
    const { input, button, type, submit, argsOf } = await formOn({
      before: ({ reply }) => reply('helix_connect', () => answer.promise),
    });
    await type(' 10.0.0.5:8080 ');
    expect(button.disabled).toBe(false);
    await submit();
    expect([button.textContent?.trim(), button.disabled]).toEqual(['Trying…', true]);
    await submit();
    expect(argsOf('helix_connect')).toEqual([{ address: ' 10.0.0.5:8080 ' }]);
    answer.resolve(null);
    await settle();
    expect([input.value, button.textContent?.trim()]).toEqual(['', 'Connect']);
  });

  it('shows why the address was refused, as an alert, and keeps it for mending', async () => {
    const { input, type, submit, problem } = await formOn({
      before: ({ reply }) =>
        reply('helix_connect', () => {
          throw { code: 'invalid', message: '"helix:0" is not a valid port' };
        }),
    });
    await type('helix:0');
    await submit();
    expect([problem(), input.value, input.getAttribute('aria-invalid')]).toEqual([
      '"helix:0" is not a valid port',
      'helix:0',
      'true',
    ]);
  });

  it('asks for patience before the app has started', async () => {
    const { type, submit, problem } = await formOn({ start: false });
    await type('10.0.0.5');
    await submit();
    expect(problem()).toBe('The app is still starting.');
  });

  it('stands in Settings where the device menu looks for it', async () => {
    const { host } = await mount(ConnectionTools);
    expect(host.querySelector('#connect-by-address input')?.getAttribute('aria-label')).toBe(
      "The Vevidoz's address",
    );
  });
});
