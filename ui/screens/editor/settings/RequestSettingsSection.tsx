// The request editor's Settings section: the request's own time limit, certificate check and
// redirect setting. Each one either follows the application's setting, named with its current
// value, or holds a value of the request's own. A choice changes the draft only; Save stores it
// with the rest of the request.
import { useId, type ReactNode } from "react";
import {
  appSendSettings,
  settingsStore,
  type HttpSendOptions,
  type RequestSettingOverrides,
  type SettingsState,
} from "../../../core";
import { DropdownSelect, type DropdownOption } from "../../shared/DropdownSelect";
import { useStore } from "../../shared/useStore";
import { TimeLimitField } from "../../shared/TimeLimitField";
import { SectionHeading } from "../SectionHeading";

export interface RequestSettingsSectionProps {
  settings: RequestSettingOverrides;
  setSettings: (changes: Partial<RequestSettingOverrides>) => void;
}

const USE_APP = "app";
const OWN = "own";

const onOff = (on: boolean) => (on ? "On" : "Off");

/** "30000 ms", or "no limit" for 0. */
export const timeLimitText = (ms: number) => (ms === 0 ? "no limit" : `${ms} ms`);

function switchOptions(appValue: boolean): DropdownOption[] {
  return [
    { label: `Use app setting (${onOff(appValue)})`, value: USE_APP },
    { label: "On", value: "on" },
    { label: "Off", value: "off" },
  ];
}

const switchValue = (value: boolean | null) => (value === null ? USE_APP : value ? "on" : "off");
const fromSwitchValue = (value: string) => (value === USE_APP ? null : value === "on");

const selectSettings = (state: SettingsState) => state.settings;

export function RequestSettingsSection({ settings, setSettings }: RequestSettingsSectionProps) {
  const app: Omit<HttpSendOptions, "timing"> = appSendSettings(useStore(settingsStore, selectSettings));
  const ids = { time: useId(), certificates: useId(), redirects: useId() };
  return (
    <div className="flex max-w-2xl flex-col gap-5">
      <SectionHeading
        title="Settings"
        hint="How this request is sent. Each follows the app's setting unless you choose a value for this request; Save keeps it."
      />
      <Setting id={ids.time} label="Time limit" hint="How long this request may take in all; 0 for no limit">
        <div className="flex items-start gap-3">
          <DropdownSelect
            value={settings.timeoutMs === null ? USE_APP : OWN}
            onChange={(value) => setSettings({ timeoutMs: value === USE_APP ? null : app.timeoutMs })}
            options={[
              { label: `Use app setting (${timeLimitText(app.timeoutMs)})`, value: USE_APP },
              { label: "Own time limit", value: OWN },
            ]}
            ariaLabel="Time limit"
            className="w-64"
          />
          {settings.timeoutMs !== null && (
            <TimeLimitField
              label="Own time limit"
              value={settings.timeoutMs}
              describedBy={ids.time}
              onCommit={(timeoutMs) => setSettings({ timeoutMs })}
            />
          )}
        </div>
      </Setting>
      <Setting
        id={ids.certificates}
        label="Verify certificates"
        hint="Check the server's certificate and host name on https"
      >
        <DropdownSelect
          value={switchValue(settings.verifyCertificates)}
          onChange={(value) => setSettings({ verifyCertificates: fromSwitchValue(value) })}
          options={switchOptions(app.verifyCertificates)}
          ariaLabel="Verify certificates"
          className="w-64"
        />
      </Setting>
      <Setting id={ids.redirects} label="Follow redirects" hint="Go on to the address a 3xx response names">
        <DropdownSelect
          value={switchValue(settings.followRedirects)}
          onChange={(value) => setSettings({ followRedirects: fromSwitchValue(value) })}
          options={switchOptions(app.followRedirects)}
          ariaLabel="Follow redirects"
          className="w-64"
        />
      </Setting>
    </div>
  );
}

function Setting({ id, label, hint, children }: { id: string; label: string; hint: string; children: ReactNode }) {
  return (
    <div className="flex flex-col gap-1">
      <p className="text-sm font-medium text-gray-900 dark:text-gray-200">{label}</p>
      <p id={id} className="text-xs text-gray-500 dark:text-gray-400">
        {hint}
      </p>
      <div className="mt-1">{children}</div>
    </div>
  );
}
